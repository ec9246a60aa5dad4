#pragma once

#include <QWidget>

#include <functional>

struct Workspace;
class QComboBox;
class QProgressBar;
class QPushButton;

// "Language\Język": the interface language, stored in Lang/lang.ini.
class LanguagePage : public QWidget {
    Q_OBJECT

public:
    explicit LanguagePage(const Workspace& state, QWidget* parent = nullptr);

    // Start-up shows the stored language without applying it again.
    void showEnglish(bool english);

    // What applying English runs: the caption loader, reporting 0 to 10 to the progress bar.
    // Asked before the language changes: false keeps the language as it is (the user kept
    // unsaved edits).
    void setLeaveCheck(std::function<bool()> check) { leaveCheck_ = std::move(check); }
    void setEnglishLoader(std::function<void(const std::function<void(int)>& progress)> loader)
    {
        englishLoader_ = std::move(loader);
    }

    void ComboBox41Change();
    void Button23Click();

private:
    const Workspace& state_;
    QComboBox* ComboBox41;
    QPushButton* Button23;
    QProgressBar* ProgressBar18;
    std::function<void(const std::function<void(int)>&)> englishLoader_;
    std::function<bool()> leaveCheck_;
};
