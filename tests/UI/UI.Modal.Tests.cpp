// Enter in a form's field presses the button the form makes its default, or
// none: never a button only because the user passed through it, while a
// focused button still answers Enter itself.
#include "UI.Modal.h"

#include <gtest/gtest.h>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

// A form with a field, a button and, where asked, an OK button made its
// default.
class TEnterForm : public TModalForm
{
public:
    explicit TEnterForm(bool withDefault)
        : Field(new QLineEdit(this))
        , Button(new QPushButton(u"Wyczyść"_s, this))
    {
        Field->setGeometry(8, 8, 200, 24);
        Button->setGeometry(8, 40, 100, 30);
        if (withDefault) {
            OK = new QPushButton(u"OK"_s, this);
            OK->setGeometry(116, 40, 100, 30);
            SetButtonResult(OK, UI::Modal::mrOk, true, false);
        }
        resize(240, 80);
    }

    QLineEdit* const Field;
    QPushButton* const Button;
    QPushButton* OK = nullptr;
};

TEST(DefaultButton, EnterPressesOnlyTheFormsDefaultOrTheFocusedButton)
{
    const struct
    {
        const char* Case;
        bool WithDefault;
        // Where Enter is pressed, after the button had the focus.
        bool OnTheButton;
        bool ButtonPressed;
        bool OKPressed;
    } cases[] = {
        { "no default: the field", false, false, false, false },
        { "a default: the field", true, false, false, true },
        { "no default: the button", false, true, true, false },
        { "a default: the button", true, true, true, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        TEnterForm form(c.WithDefault);
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
        QSignalSpy button(form.Button, &QPushButton::clicked);
        std::unique_ptr<QSignalSpy> ok;
        if (form.OK)
            ok = std::make_unique<QSignalSpy>(form.OK, &QPushButton::clicked);
        form.Button->setFocus(Qt::TabFocusReason);
        QWidget* target = form.Button;
        if (!c.OnTheButton) {
            form.Field->setFocus(Qt::TabFocusReason);
            target = form.Field;
        }
        ASSERT_TRUE(target->hasFocus());
        EXPECT_FALSE(form.Button->isDefault());
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(button.count(), c.ButtonPressed ? 1 : 0);
        if (ok)
            EXPECT_EQ(ok->count(), c.OKPressed ? 1 : 0);
        EXPECT_EQ(form.result(), c.OKPressed ? UI::Modal::mrOk : 0);
    }
}

} // namespace
