#pragma once
// Building the project (assembler or the user's language tool, then the debug file read again). The
// build area provides it; project loading calls it when the debug information cannot be used.

namespace zepa {

class Session;

class ProjectBuilder {
public:
    virtual ~ProjectBuilder() = default;
    virtual void BuildProject(Session& session) = 0;
};

}  // namespace zepa
