// The kit's print-text editor as the framework drives it: its texts follow
// the language switch, and its detect button asks the view's session.
#include "Operations.Views.h"

#include "App.ExceptionGuard.h"
#include "Common.Dialogs.MessageBox.h"
#include "Device.Session.h"
#include "Frame.PrintTextEditor.h"
#include "ModalAnswerer.h"
#include "PrinterEmulatorFixture.h"
#include "PrinterModel.h"
#include "Translation.h"
#include "Translation.UI.h"
#include "UI.Language.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>

using namespace Frame::PrintTextEditor;
using namespace Qt::Literals::StringLiterals;

namespace {

// These numbers serve both as rows of the PrinterTypes table and as combo box indexes, so the two
// must keep the same order.
constexpr int Item64 = 8;
constexpr int Item44 = 9;
constexpr int Item42 = 10;

// A view with one print-text editor.
class TEditorHostView : public TOperationView
{
public:
    TEditorHostView()
        : Editor(new TPrintTextEditorFrame(this))
    {
    }
    QString ClassName() const override { return QStringLiteral("TEditorHostView"); }

    TPrintTextEditorFrame* const Editor;
};

} // namespace

TEST(PrintTextEditor, ASwitchToEnglishShowsTheChosenItemInEnglish)
{
    Translation::UI::InstallTranslationHooks();
    Translation::ResetForTesting();
    // Declared before the frames, so it runs after they are destroyed and the next test starts
    // from a reset translation.
    const auto reset = qScopeGuard([] { Translation::ResetForTesting(); });
    TPrintTextEditorFrame chosen;
    TPrintTextEditorFrame typed;
    // This text matches no item of the list. It stands for a type written by the user, which the
    // switch has to leave alone.
    typed.SetPrinterTypeText(u"Moja 30"_s);
    Translation::SetLanguage(Translation::LanguageEnglish);
    // Translation::SetLanguage alone does not refresh frames that already exist. They take the new
    // texts when the listeners are notified, so the two calls go together and in this order.
    UI::Language::NotifyLanguageListeners();
    EXPECT_EQ(
        chosen.PrinterType->currentText(), u"64 characters (TOVRA, KESTRO ONLINE, KESTRO II ONLINE, FERNO, ROKTA)"_s);
    EXPECT_EQ(chosen.DetectButton->text(), u"Detect"_s);
    EXPECT_EQ(chosen.LineSize(), 64);
    EXPECT_EQ(typed.PrinterType->currentText(), u"Moja 30"_s);

    // A frame made after the switch is English from the start.
    TPrintTextEditorFrame later;
    EXPECT_EQ(later.PrinterTypeLabel->text(), u"Characters per line (printing mechanism type)"_s);
    EXPECT_EQ(later.PrinterType->currentText(), chosen.PrinterType->currentText());
    // The English caption has to be found among the items as they read now. It resolves to index
    // 9, the same row as its Polish form.
    later.SetPrinterTypeText(u"44 characters (TOVRA, KESTRO ONLINE, KESTRO II ONLINE, FERNO, ROKTA)"_s);
    EXPECT_EQ(later.PrinterType->currentIndex(), Item44);

    Translation::SetLanguage(Translation::LanguagePolish);
    UI::Language::NotifyLanguageListeners();
    EXPECT_EQ(chosen.PrinterType->currentText(), QString::fromUtf8(PrinterTypes[Item64].Item));
    EXPECT_EQ(chosen.Bold->toolTip(), u"Pogrubienie linii"_s);
}

// Detection asks the printer on the emulator for its line width.
class PrintTextEditorDetection : public PrinterEmulatorTest
{
protected:
    // The base fixture comes first, because Listen supplies the port that Open needs later. The
    // session is given to the view while still closed, and item 0 is chosen so that a detected
    // type (8, 9 or 10) differs from the starting one.
    void SetUp() override
    {
        PrinterEmulatorTest::SetUp();
        Port = Printer.Listen();
        Printer.SetResponder(Model.Responder());
        View.SetSession(&Session);
        Frame.SelectPrinterType(0);
    }

    void TearDown() override
    {
        // The client side closes before the base fixture is torn down.
        Session.Close();
        PrinterEmulatorTest::TearDown();
    }

    void Open() { Session.Open(EmulatorConfig::Client(Port, 300)); }

    quint16 Port = 0;
    TPrinterModel Model;
    // Declared before View, so it outlives the view that holds its address.
    TDeviceSession Session;
    TEditorHostView View;
    // Bound through View.Editor, so it must stay below View in the declaration order.
    TPrintTextEditorFrame& Frame = *View.Editor;
};

TEST_F(PrintTextEditorDetection, ALineWidthQueryChoosesTheItemOfThatWidth)
{
    Open();
    Model.Answer("1$v", "#VKESTRO II ONLINE 1.0/");
    // The first of the two widths decides: 44 selects index 9 and a line size of 44, while 57 has
    // no part in the choice.
    Model.Answer("3$i", "$I1\r44\r57\r");
    Frame.DetectButton->click();
    EXPECT_EQ(Frame.PrinterType->currentIndex(), Item44);
    EXPECT_EQ(Frame.LineSize(), 44);
    EXPECT_TRUE(Frame.DetectButton->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(PrintTextEditorDetection, SixtyFourAndFixedFortyTwoCharacterPrinters)
{
    Open();
    Model.Answer("1$v", "#VFERNO 2.0/");
    Model.Answer("3$i", "$I1\r64\r80\r");
    Frame.DetectButtonClick();
    EXPECT_EQ(Frame.PrinterType->currentIndex(), Item64);

    // This model is given no answer to the width query. The type follows from the name in the
    // version reply, and the index moves from 8 to 10.
    TPrinterModel fixed;
    fixed.Answer("1$v", "#VMALVO ONLINE 3.1/");
    Printer.SetResponder(fixed.Responder());
    Frame.DetectButtonClick();
    EXPECT_EQ(Frame.PrinterType->currentIndex(), Item42);
}

TEST_F(PrintTextEditorDetection, AnUnknownPrinterIsLeftToTheUser)
{
    Open();
    Model.Answer("1$v", "#VTULMA 1.0/");
    Model.Answer("#v", "#RTULMA/");
    // The answerer is set up before the click because the message box is modal: DetectButtonClick
    // does not return until the box is closed.
    TModalAnswerer answerer;
    QString message;
    answerer.Then([&](QDialog& dialog) {
        message = static_cast<TMessageBoxForm&>(dialog).MessageLabel->text();
        return int(UI::Modal::mrOk);
    });
    Frame.DetectButtonClick();
    EXPECT_EQ(message, u"Nie rozpoznano mechanizmu drukującego — wybierz typ ręcznie."_s);
    EXPECT_EQ(Frame.PrinterType->currentIndex(), 0);
    // Two requests mean that the width query was not sent for an unknown name. The check is an
    // ASSERT because the next line reads element 1.
    ASSERT_EQ(Printer.Requests().size(), 2u);
    EXPECT_EQ(Printer.Requests().at(1).Payload, QByteArray("#v"));
}

TEST_F(PrintTextEditorDetection, ASilentPrinterRaisesToTheCallerAndTheButtonStaysUsable)
{
    Open();
    Model.SetSilent(10);
    // Called directly, the method lets the exception through to its caller, yet the button and the
    // cursor must already be restored by then.
    EXPECT_THROW(Frame.DetectButtonClick(), EDeviceReadTimeout);
    EXPECT_TRUE(Frame.DetectButton->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(Frame.PrinterType->currentIndex(), 0);

    // A click hands the error to the application's handler.
    QString handled;
    // The handler writes to a local by reference, so the previous one is put back before the test
    // ends.
    const auto previous = App::ExceptionGuard::InstallHandler(
        [&](std::exception_ptr error) { handled = App::ExceptionGuard::Describe(error).ClassName; });
    Frame.DetectButton->click();
    App::ExceptionGuard::InstallHandler(previous);
    EXPECT_EQ(handled, u"EDeviceReadTimeout"_s);
}

TEST_F(PrintTextEditorDetection, AClosedSessionIsNotAsked)
{
    // Open is not called here: the view has a session, but a closed one. The click sends nothing
    // and keeps item 0.
    Frame.DetectButton->click();
    EXPECT_TRUE(Printer.Requests().empty());
    EXPECT_EQ(Frame.PrinterType->currentIndex(), 0);
}
