#pragma once

#include <QWidget>

struct AppState;
class QComboBox;
class QPushButton;

// "Language\Język": the interface language, stored in Lang/lang.ini.
class LanguagePage : public QWidget {
    Q_OBJECT

public:
    explicit LanguagePage(const AppState& state, QWidget* parent = nullptr);

    // Start-up shows the stored language without applying it again.
    void showEnglish(bool english);

    void ComboBox41Change();
    void Button23Click();

private:
    const AppState& state_;
    QComboBox* ComboBox41;
    QPushButton* Button23;
};
