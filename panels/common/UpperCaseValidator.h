#pragma once
// Shows whatever is typed or pasted in upper case; accepts everything, so that a pasted
// non-hexadecimal text reaches the field's conversion and its error message.

#include <QValidator>

namespace tarrow {

class TUpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

}  // namespace tarrow
