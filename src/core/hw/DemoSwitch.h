#pragma once
// The one way out of hardware use after a failure (SwitchToDemo of the equipment layer): no selected
// port, hardware off, the console text logged and the dialog text shown as a warning, each when not
// empty. The hardware access start-up calls it on every path that ends in DEMO.

#include <string>

namespace zepa {

class DemoSwitch {
public:
    virtual ~DemoSwitch() = default;
    virtual void SwitchToDemo(const std::string& consoleText, const std::string& dialogText) = 0;
};

}  // namespace zepa
