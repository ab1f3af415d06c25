/*
 * Shows a modal dialog for the seven texts of a header and remembers the last accepted answers in
 * the configuration. ExecuteHeaderWizard drives it: it loads the stored texts into the form, runs
 * it and on OK copies the edits to the caller's record and back to the configuration. Keys and
 * Fields are walked in parallel, so entry i of one must belong to entry i of the other. The form
 * itself neither reads nor writes the stored answers.
 */
#include "HeaderWizard.Form.h"

#include "App.ExceptionGuard.h"
#include "Configuration.h"
#include "Translation.h"
#include "Translation.UI.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <array>

using App::ExceptionGuard::Slot;

namespace HeaderWizard::Form {

// The header's extern declaration gives this constant external linkage. Another name here would
// leave the answers stored so far unread.
const char* const SettingsSection = "KreatorNaglowka";

} // namespace HeaderWizard::Form

namespace {

// The parent owns the edit and deletes it. The object name is also the base of the matching
// label's name.
QLineEdit* AddWizardEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

QPushButton* AddWizardButton(QWidget* parent, const QString& name, const QString& caption)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    return button;
}

// The settings keys, in the record's order.
constexpr std::array<const char*, 7> Keys { "TaxPayerName", "Street", "Building", "Flat", "PostalCode", "City",
    "Additional" };

// The pointers lead into the record passed in and are valid only while it lives. One list serves
// both loading and saving; its order must match Keys, or a text would be stored under another
// field's key.
std::array<QString*, 7> Fields(THeaderWizardData& data)
{
    return { &data.TaxPayerName, &data.Street, &data.Building, &data.Flat, &data.PostalCode, &data.City,
        &data.Additional };
}

} // namespace

// Members are initialised in the order of their declaration in the class, whatever the order
// written here. DataPanel must therefore stay declared before the edits, and BottomPanel before
// the buttons, which take them as parents.
THeaderWizardForm::THeaderWizardForm(QWidget* owner)
    : TModalForm(owner)
    , DataPanel(new QWidget(this))
    , EditTaxPayerName(AddWizardEdit(DataPanel, QStringLiteral("EditTaxPayerName")))
    , EditStreet(AddWizardEdit(DataPanel, QStringLiteral("EditStreet")))
    , EditBuilding(AddWizardEdit(DataPanel, QStringLiteral("EditBuilding")))
    , EditFlat(AddWizardEdit(DataPanel, QStringLiteral("EditFlat")))
    , EditPostalCode(AddWizardEdit(DataPanel, QStringLiteral("EditPostalCode")))
    , EditCity(AddWizardEdit(DataPanel, QStringLiteral("EditCity")))
    , EditAdditional(AddWizardEdit(DataPanel, QStringLiteral("EditAdditional")))
    , BottomPanel(new QWidget(this))
    , ButtonClear(AddWizardButton(BottomPanel, QStringLiteral("ButtonClear"), QStringLiteral(TRANSLATABLE("Wyczyść"))))
    , ButtonOK(AddWizardButton(BottomPanel, QStringLiteral("ButtonOK"), QStringLiteral("OK")))
    , ButtonCancel(AddWizardButton(BottomPanel, QStringLiteral("ButtonCancel"), QStringLiteral(TRANSLATABLE("Anuluj"))))
{
    setObjectName(QStringLiteral("THeaderWizardForm"));
    setWindowTitle(QStringLiteral(TRANSLATABLE("Kreator nagłówka")));
    DataPanel->setObjectName(QStringLiteral("DataPanel"));
    BottomPanel->setObjectName(QStringLiteral("BottomPanel"));

    auto* form = new QFormLayout(DataPanel);
    // Sets the order of the rows on screen. The captions are still untranslated here;
    // ExecuteHeaderWizard has the finished form translated before it is shown.
    const std::array<std::pair<const char*, QLineEdit*>, 7> rows { {
        { TRANSLATABLE("Nazwa podatnika"), EditTaxPayerName },
        { TRANSLATABLE("Ulica"), EditStreet },
        { TRANSLATABLE("Numer budynku"), EditBuilding },
        { TRANSLATABLE("Numer lokalu"), EditFlat },
        { TRANSLATABLE("Kod pocztowy"), EditPostalCode },
        { TRANSLATABLE("Miejscowość"), EditCity },
        { TRANSLATABLE("Dodatkowa informacja"), EditAdditional },
    } };
    for (const auto& [caption, edit] : rows) {
        auto* label = new QLabel(QString::fromUtf8(caption), DataPanel);
        label->setObjectName(edit->objectName() + QStringLiteral("Label"));
        // The buddy lets a shortcut letter in the caption move the focus to the edit.
        label->setBuddy(edit);
        form->addRow(label, edit);
        edit->setMinimumWidth(300);
    }
    auto* buttons = new QHBoxLayout(BottomPanel);
    buttons->addWidget(ButtonClear);
    // The stretch takes the spare width and so parts the clear button from the other two.
    buttons->addStretch();
    buttons->addWidget(ButtonOK);
    buttons->addWidget(ButtonCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(DataPanel);
    layout->addWidget(BottomPanel);

    SetButtonResult(ButtonOK, UI::Modal::mrOk, true, false);
    SetButtonResult(ButtonCancel, UI::Modal::mrCancel, false, true);
    connect(ButtonClear, &QPushButton::clicked, this, Slot([this] { ButtonClearClick(); }));
}

THeaderWizardData THeaderWizardForm::Data() const
{
    // The record is filled by position and its members are all strings, so a swapped pair would
    // compile and silently exchange two fields. The texts are taken as typed, without trimming.
    return { EditTaxPayerName->text(), EditStreet->text(), EditBuilding->text(), EditFlat->text(),
        EditPostalCode->text(), EditCity->text(), EditAdditional->text() };
}

void THeaderWizardForm::SetData(const THeaderWizardData& data)
{
    EditTaxPayerName->setText(data.TaxPayerName);
    EditStreet->setText(data.Street);
    EditBuilding->setText(data.Building);
    EditFlat->setText(data.Flat);
    EditPostalCode->setText(data.PostalCode);
    EditCity->setText(data.City);
    EditAdditional->setText(data.Additional);
}

void THeaderWizardForm::ButtonClearClick()
{
    // An empty record clears all seven edits; the focus then returns to the first so that typing
    // can start over.
    SetData({});
    EditTaxPayerName->setFocus();
}

namespace HeaderWizard::Form {

bool ExecuteHeaderWizard(QWidget* owner, THeaderWizardData& data)
{
    // Emptied before anything else, so what the caller passed in is neither shown nor left behind
    // after a cancel.
    data = {};
    TConfiguration& config = Configuration::Config();
    const QString section = QString::fromLatin1(SettingsSection);
    THeaderWizardData stored;
    const auto storedFields = Fields(stored);
    for (std::size_t i = 0; i < Keys.size(); ++i)
        *storedFields[i] = config.ReadString(section, QString::fromLatin1(Keys[i]), QString());

    // The form lives on the stack and its edits go with it, so the answers are copied out before
    // the function returns.
    THeaderWizardForm form(owner);
    form.SetData(stored);
    Translation::UI::TranslateComponent(&form);
    // Any result other than OK leaves before the first write to the configuration.
    if (UI::Modal::Execute(form) != UI::Modal::mrOk)
        return false;

    data = form.Data();
    const auto answers = Fields(data);
    // Empty texts are written too, so a field cleared in this run does not come back in the next.
    for (std::size_t i = 0; i < Keys.size(); ++i)
        config.WriteString(section, QString::fromLatin1(Keys[i]), *answers[i]);
    return true;
}

} // namespace HeaderWizard::Form
