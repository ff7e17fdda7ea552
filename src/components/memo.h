// A multi-line text box. Its text, with CR LF line breaks, is the model; the peer shows it.
#pragma once

#include "control.h"

#include <string>

namespace components {

class TMemo;

// The memo's text seen as a list of lines.
class TMemoLines {
public:
    explicit TMemoLines(TMemo& memo) : m_memo(memo) {}

    // Empties the whole text.
    void Clear();
    // Inserts the entry followed by CR LF at the start of the text's last line, the part after
    // its last line break. After Clear() and after every Add() that last line is empty, so
    // an entry that ends with CR LF itself leaves an empty line behind it.
    void Add(const std::string& entry);
    const std::string& Text() const;

private:
    TMemo& m_memo;
};

class TMemo : public TControl {
public:
    TMemo() : TControl("TMemo") {}

    TMemoLines Lines{*this};

    const std::string& Text() const { return m_text; }
    void SetText(std::string text);

    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly);

    int TabOrder() const { return m_tabOrder; }
    void SetTabOrder(int tabOrder) { m_tabOrder = tabOrder; }

    bool IsWindowed() const override { return true; }

protected:
    std::unique_ptr<ControlPeer> CreatePeer(FormPeer& parent) override;
    void InitializePeer() override;

private:
    std::string m_text;
    bool m_readOnly = false;
    int m_tabOrder = 0;
};

} // namespace components
