#pragma once

#include <QDialog>

// "O programie": the program's picture, its name, version and credits.
class AboutBox : public QDialog {
    Q_OBJECT

public:
    explicit AboutBox(QWidget* parent = nullptr);

    // The program's emblem, drawn rather than shipped as a file.
    static QPixmap emblem(int size);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void showCredits();
};
