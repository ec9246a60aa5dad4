#pragma once

#include "core/editors/ArtifactEditor.h"

#include <QWidget>

struct AppState;
class FileList;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Artefakty": one artifact file's class, price, value for the computer player
// and merchant flag.
class ArtifactPage : public QWidget {
    Q_OBJECT

public:
    ArtifactPage(AppState& state, QWidget* parent = nullptr);

    FileList* fileList() const { return FileListBox1; }

    void FileListBox1Click();
    void Button3Click();

private:
    AppState& state_;
    ArtifactEditor editor_;
    FileList* FileListBox1;
    QLabel* Label3;
    QComboBox* ComboBox1;
    QLineEdit* Edit3;
    QLineEdit* Edit4;
    QCheckBox* CheckBox1;
    QPushButton* Button3;
};
