#pragma once

#include <QLabel>
#include <QString>

// A one-line label whose text, when longer than the label is wide, ends in
// "…" where it is cut, the whole of it in the tool tip; cut again whenever
// the label's width or font changes. It asks no more width than an
// ellipsis, so a long text never widens its window.
class TElidedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TElidedLabel(QWidget* parent = nullptr);

    const QString& WholeText() const { return FWholeText; }
    void SetWholeText(const QString& text);

    QSize minimumSizeHint() const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Elide();

    QString FWholeText;
};
