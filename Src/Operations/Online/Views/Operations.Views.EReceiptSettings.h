#pragma once

#include "Operations.Views.DedicatedBase.h"

class QListWidget;
struct TEReceiptSettings;

// The printer's e-receipt server settings in five kinds: basic, the server
// address alone, extended, with the choice of e-documents sent, and the
// additional servers; sent and read back. Which controls take part follows
// the kind. The key is a secret: masked, kept neither in the settings file
// nor in recordings, and shown as "***" in logs, in the last sent and
// received texts, in error messages and in captured commands (which then
// cannot be replayed); a read's whole answer is treated so, as it carries
// the key.
class TEReceiptSettingsView : public TDedicatedViewBase
{
    Q_OBJECT
public:
    // Kinds, the indexes of SettingsType.
    static constexpr int ServerAddressKind = 1;
    static constexpr int DocumentChoiceKind = 3;
    static constexpr int AdditionalServersKind = 4;
    static constexpr int AdditionalServerCount = 5;

    explicit TEReceiptSettingsView(QWidget* owner = nullptr);
    QString ClassName() const override { return QStringLiteral("TEReceiptSettingsView"); }

    // ButtonRead only while ButtonSend is enabled and the kind can be read.
    void SetActionsEnabled(bool enabled) override;
    void AfterLoadState() override;

    // Enables the controls of the chosen kind; RemoteSettings only shows
    // what a read brought and stays disabled.
    void SettingsTypeChange();

    // Every field from the controls, whatever the kind.
    TEReceiptSettings GetSettings() const;
    // Shows a record read for its kind. A server number the list does not
    // hold leaves the list as it is; an index outside a list leaves it
    // without a selection.
    void SetSettings(const TEReceiptSettings& settings);

    void ButtonSendClick();
    // The kind is taken before the read runs; the form changes only after
    // the read has succeeded.
    void ButtonReadClick();

    QComboBox* const SettingsType;
    QLabel* const ServerNumberLabel;
    QComboBox* const ServerNumber;
    QLabel* const ServerAddressLabel;
    QLineEdit* const ServerAddress;
    QLabel* const EncryptionLabel;
    QComboBox* const Encryption;
    QLabel* const DataFormatLabel;
    QComboBox* const DataFormat;
    QLabel* const ProtocolLabel;
    QComboBox* const Protocol;
    QLabel* const KeyLabel;
    QLineEdit* const Key;
    QLabel* const ModeLabel;
    QComboBox* const Mode;
    QLabel* const ConfirmationTimeoutLabel;
    QLineEdit* const ConfirmationTimeout;
    QLabel* const TimeOfDisplayingMessageLabel;
    QLineEdit* const TimeOfDisplayingMessage;
    QCheckBox* const InternetChecking;
    QLabel* const DocumentTypesLabel;
    QListWidget* const DocumentTypes;
    QLabel* const RemoteSettingsLabel;
    QListWidget* const RemoteSettings;
    QPushButton* const ButtonSend;
    QPushButton* const ButtonRead;

protected:
    void ArrangeControls() override;
};
