// The least of a form that the plugin framework needs: a name, and membership
// in the list of the extension's open forms, which it keeps from construction
// to destruction.
#pragma once

#include <string>
#include <vector>

namespace ui {

class TCustomForm {
public:
    explicit TCustomForm(std::string name);
    virtual ~TCustomForm();
    TCustomForm(const TCustomForm&) = delete;
    TCustomForm& operator=(const TCustomForm&) = delete;

    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

// The extension's open forms, in order of creation.
const std::vector<TCustomForm*>& OpenForms();

}  // namespace ui
