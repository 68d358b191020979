#pragma once
// A property editor whose widgets and values live in one body component.

#include <memory>
#include <string>

#include "ui/properties/ZelPropertyBody.h"
#include "ui/properties/ZelPropertyComponent.h"

/**
    The common shape of the typed editors: the body is the editor's second child and the editor's
    value operations are the body's. The subclass makes its body in its constructor (SetBody).
    Message thread only.
*/
class ZelWrappedPropertyComponent : public ZelPropertyComponent
{
public:
    ~ZelWrappedPropertyComponent() override;

    void ApplyToProperty() override;
    bool IsModified() override;
    void AcceptValue() override;
    void RevertValue() override;
    void SetValueText(const std::wstring& value, const std::wstring& secondValue) override;

protected:
    explicit ZelWrappedPropertyComponent(const ZelProperty& property);

    /** Adds the body as the widget and takes its operator component. */
    void SetBody(std::unique_ptr<ZelPropertyBody> body);
    ZelPropertyBody& GetBodyBase() { return *body_; }

private:
    std::unique_ptr<ZelPropertyBody> body_;
};
