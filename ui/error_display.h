// Where the window's errors are shown. The window owns one; tests put in
// their own so that no modal box blocks them.
#pragma once

#include <QString>

class QWidget;

namespace tarvel {

class ErrorDisplay {
public:
    virtual ~ErrorDisplay() = default;
    // Shows the message (already with its final period) for `owner`.
    virtual void ShowError(QWidget* owner, const QString& message) = 0;
};

// A modal critical message box with one OK button, titled with the
// application's name. The message is plain text: a typed "<b>" shows as
// those characters. A long message (a pasted megabyte) shows its beginning,
// with the whole message under the box's details.
class MessageBoxErrorDisplay : public ErrorDisplay {
public:
    static constexpr qsizetype kShownCharacters = 300;
    void ShowError(QWidget* owner, const QString& message) override;

    // The text the box shows for a message.
    static QString ShortText(const QString& message);
};

}  // namespace tarvel
