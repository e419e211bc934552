// The batch request buffer: byte layout, the 255-byte limit, flushing and the reply.

#include "FakePorts.h"

#include "core/hw/BatchRequest.h"
#include "core/hw/PortBatch.h"

#include <gtest/gtest.h>

#include <vector>

namespace zepa::test {
namespace {

// Records the requests it gets and answers with a scripted reply.
class RecordingPort final : public PortIo {
public:
    // Each request is copied in full, so tests can compare its bytes after the batch buffer has
    // moved on.
    std::vector<std::vector<uint8_t>> requests;
    std::vector<uint8_t> reply;
    bool refuse = false;

    uint8_t Read(uint16_t) override { return 0; }
    void Write(uint16_t, uint8_t) override {}
    bool Batch(const uint8_t* request, std::size_t length, std::vector<uint8_t>& out) override
    {
        requests.emplace_back(request, request + length);
        // A refusal clears out and returns false, so the batch's handling of a failed flush can be
        // checked.
        if (refuse) {
            out.clear();
            return false;
        }
        out = reply;
        return true;
    }
    uint16_t DriverVersion() override { return 0x0104; }
};

TEST(PortBatch, RequestLayoutIsBaseThenEntriesWithoutGaps)
{
    RecordingPort port;
    PortBatch batch;
    // Begin stores the base low byte first, giving the two header bytes 0x78 0x03.
    batch.Begin(0x0378);
    ASSERT_TRUE(batch.AddWrite(0x00, 0xA5));
    ASSERT_TRUE(batch.AddRead(0x01));
    ASSERT_TRUE(batch.AddWrite(0x12, 0x07));  // only the low four bits of the offset count
    ASSERT_TRUE(batch.AddRead(0xF2));
    ASSERT_TRUE(batch.Flush(&port));
    ASSERT_EQ(port.requests.size(), 1u);
    // A write is one offset byte then the value, and a read is one byte of 0x10 plus the offset:
    // 0x12 becomes 0x02 and 0xF2 becomes 0x12 because only the low nibble is kept.
    EXPECT_EQ(port.requests[0], (std::vector<uint8_t>{0x78, 0x03, 0x00, 0xA5, 0x11, 0x02, 0x07, 0x12}));
}

TEST(PortBatch, WritesStopAt254AndReadsAt255)
{
    PortBatch batch;
    batch.Begin(0x278);
    int writes = 0;
    while (batch.AddWrite(0, 0x55)) ++writes;
    // Two header bytes plus 126 two-byte writes make 254; a 127th write would need 256, over the
    // 255-byte limit, so AddWrite refuses it.
    EXPECT_EQ(writes, 126);
    EXPECT_EQ(batch.Position(), 254u);
    EXPECT_TRUE(batch.AddRead(1));  // one byte still fits
    EXPECT_EQ(batch.Position(), 255u);
    // At 255 bytes neither kind of entry fits, and the failed adds leave Position unchanged.
    EXPECT_FALSE(batch.AddRead(1));
    EXPECT_FALSE(batch.AddWrite(0, 0));
    EXPECT_EQ(batch.Position(), 255u);

    // A full request is one the driver accepts.
    FakePortIo port;
    ASSERT_TRUE(batch.Flush(&port));
    EXPECT_EQ(port.batches, 1);
    // The single read entry makes the expected reply one byte long.
    EXPECT_EQ(batch.ReplyLength(), 1u);
}

TEST(PortBatch, EmptyBatchIsNotSentAndSucceeds)
{
    RecordingPort port;
    PortBatch batch;
    batch.Begin(0x378);
    EXPECT_TRUE(batch.Flush(&port));
    // With nothing queued, Flush reports success without needing a port, and NextResult gives -1
    // because there is no reply.
    EXPECT_TRUE(batch.Flush(nullptr));
    EXPECT_TRUE(port.requests.empty());
    EXPECT_EQ(batch.NextResult(), -1);
}

TEST(PortBatch, FailedFlushKeepsTheQueuedEntries)
{
    RecordingPort port;
    port.refuse = true;
    PortBatch batch;
    batch.Begin(0x378);
    ASSERT_TRUE(batch.AddWrite(2, 0x04));
    EXPECT_FALSE(batch.Flush(&port));
    // The failed flush kept everything: 4 is the two header bytes plus one two-byte write; with
    // entries pending, Flush without a port fails.
    EXPECT_EQ(batch.Position(), 4u);
    EXPECT_FALSE(batch.Flush(nullptr));

    port.refuse = false;
    ASSERT_TRUE(batch.Flush(&port));
    ASSERT_EQ(port.requests.size(), 2u);
    // The retried request is byte for byte the refused one; after success only the two header
    // bytes remain, so the base stays for further entries.
    EXPECT_EQ(port.requests[1], port.requests[0]);
    EXPECT_EQ(batch.Position(), 2u);
}

TEST(PortBatch, ReplyIsReadInOrderAndTheBaseStaysForTheNextBatch)
{
    RecordingPort port;
    port.reply = {0x7F, 0x00, 0xFF};
    PortBatch batch;
    // Base 0xBC03 is stored as 0x03 0xBC.
    batch.Begin(0xBC03);
    batch.AddRead(1);
    batch.AddRead(1);
    batch.AddRead(2);
    ASSERT_TRUE(batch.Flush(&port));
    EXPECT_EQ(batch.NextResult(), 0x7F);
    EXPECT_EQ(batch.NextResult(), 0x00);
    EXPECT_EQ(batch.NextResult(), 0xFF);
    // Results come out in the order of the reply bytes, then -1 once the reply is used up.
    EXPECT_EQ(batch.NextResult(), -1);

    batch.AddWrite(0, 1);
    ASSERT_TRUE(batch.Flush(&port));
    // There is no Begin in between, so the same base header is reused.
    EXPECT_EQ(port.requests[1], (std::vector<uint8_t>{0x03, 0xBC, 0x00, 0x01}));

    batch.Begin(0x378);
    // After Begin for a new base, NextResult reports -1 although the port's scripted reply still
    // has three bytes.
    EXPECT_EQ(batch.NextResult(), -1);
}

TEST(BatchRequest, RefusedRequestsRunNothing)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> request;
    };
    // 0x20 and 0x30 are neither read nor write entries; the 256-byte request exceeds the limit
    // even though each 0x10 byte alone is a valid read.
    const Case refused[] = {
        {"header only", {0x78, 0x03}},
        {"write cut short", {0x78, 0x03, 0x00, 0x11, 0x02}},
        {"entry with bits 5-7", {0x78, 0x03, 0x11, 0x20}},
        {"entry 0x30", {0x78, 0x03, 0x30}},
        {"longer than 255 bytes", std::vector<uint8_t>(256, 0x10)},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.what);
        FakePortIo port;
        // Prefilled so that the test sees RunBatch clear it on refusal.
        std::vector<uint8_t> reply = {1, 2};
        EXPECT_FALSE(RunBatch(port, c.request.data(), c.request.size(), reply));
        EXPECT_TRUE(reply.empty());
        EXPECT_TRUE(port.log.empty());
        // BatchReplySize refuses the same requests, so a reply size exists only for a request
        // RunBatch would run.
        EXPECT_FALSE(BatchReplySize(c.request.data(), c.request.size()));
    }
}

TEST(BatchRequest, EntriesRunInOrderOnTheirAddresses)
{
    FakePortIo port;
    port.registers[0x379] = 0x40;
    // Write 0x0F to 0x378, read 0x378, read 0x379, write 0x0C to 0x37A; the reply holds only the
    // two reads: 0x0F read back and the preset 0x40.
    const std::vector<uint8_t> request = {0x78, 0x03, 0x00, 0x0F, 0x10, 0x11, 0x02, 0x0C};
    std::vector<uint8_t> reply;
    ASSERT_TRUE(RunBatch(port, request.data(), request.size(), reply));
    EXPECT_EQ(port.log, (std::vector<std::string>{"W 0378 0F", "R 0378", "R 0379", "W 037A 0C"}));
    EXPECT_EQ(reply, (std::vector<uint8_t>{0x0F, 0x40}));
}

// A status register whose ready bit comes after `busyReads` reads; counts every access.
class SlowStatusPort final : public PortIo {
public:
    explicit SlowStatusPort(uint64_t busyReads) : busy_(busyReads) {}
    uint64_t reads = 0, writes = 0;
    // The first busy_ reads give 0x00 and every later one 0x20; with busyReads 0 the very first
    // read is ready.
    uint8_t Read(uint16_t) override { return ++reads > busy_ ? 0x20 : 0x00; }
    void Write(uint16_t, uint8_t) override { ++writes; }
    // Batch always fails; the frame tests count only the single Read and Write calls.
    bool Batch(const uint8_t*, std::size_t, std::vector<uint8_t>&) override { return false; }
    uint16_t DriverVersion() override { return 0; }

private:
    uint64_t busy_;
};

TEST(FrameRequest, WaitReadsUntilTheBitAndEndsTheRequestWhenItNeverComes)
{
    // write, wait for bit 5 of base+1 (at most 10 reads), write, read
    const std::vector<uint8_t> request = {0x78, 0x03, 0x00, 0x01, 0x21, 0x20, 10, 0, 0, 0x00, 0x02, 0x11};
    // Two reply bytes: the status read that ended the wait, and the final read.
    ASSERT_EQ(FrameReplySize(request.data(), request.size()), std::optional<std::size_t>(2));
    struct Case {
        uint64_t busyReads;
        uint64_t reads, writes;
        std::vector<uint8_t> reply;
    };
    // With busyReads 9 the tenth wait read is the first ready one, giving ten wait reads plus the
    // final read, 11; with 10 all ten wait reads see 0x00, the wait gives up, and its last status
    // byte is the whole reply.
    const Case cases[] = {
        {0, 2, 2, {0x20, 0x20}},  // ready at once
        {9, 11, 2, {0x20, 0x20}},  // ready at the tenth read
        {10, 10, 1, {0x00}},       // never within the limit: nothing after the wait runs
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.busyReads);
        SlowStatusPort port(c.busyReads);
        std::vector<uint8_t> reply;
        // RunFrameBatch still succeeds when a wait runs out; the timeout shows only in the shorter
        // reply and the missing accesses.
        ASSERT_TRUE(RunFrameBatch(port, request.data(), request.size(), reply));
        EXPECT_EQ(port.reads, c.reads);
        EXPECT_EQ(port.writes, c.writes);
        EXPECT_EQ(reply, c.reply);
    }
}

TEST(FrameRequest, AllWaitsOfARequestTogetherReadABoundedNumberOfTimes)
{
    // As many longest waits as fit, on a bit that never comes: the service must not be held for ages.
    std::vector<uint8_t> request = {0x78, 0x03};
    // Each wait entry is five bytes; the loop adds them while one more still fits within
    // kMaxFrameRequest.
    while (request.size() + 5 <= PortBatchLayout::kMaxFrameRequest) {
        request.insert(request.end(), {0x21, 0x20, 0xFF, 0xFF, 0xFF});
    }
    SlowStatusPort port(UINT64_MAX);
    std::vector<uint8_t> reply;
    ASSERT_TRUE(RunFrameBatch(port, request.data(), request.size(), reply));
    // The reads stop at kMaxRequestWaitReads in total, far fewer than all the waits' own limits
    // added up, and the reply holds a single 0x00.
    EXPECT_EQ(port.reads, PortBatchLayout::kMaxRequestWaitReads);
    EXPECT_EQ(reply, std::vector<uint8_t>{0x00});
}

TEST(FrameRequest, MalformedRequestsRunNothing)
{
    const std::vector<std::vector<uint8_t>> refused = {
        {0x78, 0x03},                                  // no entry
        {0x78, 0x03, 0x21, 0x20, 0x01, 0x00},          // wait entry cut short
        {0x78, 0x03, 0x40, 0x00},                      // unknown entry
        std::vector<uint8_t>(PortBatchLayout::kMaxFrameRequest + 1, 0x00),  // too long
    };
    for (const auto& request : refused) {
        SlowStatusPort port(0);
        // Prefilled so that clearing on refusal can be seen; a refused request may not access any
        // register.
        std::vector<uint8_t> reply{1};
        EXPECT_FALSE(RunFrameBatch(port, request.data(), request.size(), reply));
        EXPECT_TRUE(reply.empty());
        EXPECT_EQ(port.reads + port.writes, 0u);
    }
}

}  // namespace
}  // namespace zepa::test
