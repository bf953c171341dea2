#pragma once
// "Sintegra": the company's Sintegra file of a period, written line by line
// by GeracaoSintegra into the program's Sintegra folder; the memo shows it.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TBotaoBS;
class TCampoData;
class TDados;

class TfrmSintegra : public QDialog {
    Q_OBJECT
public:
    TfrmSintegra(TDados& dados, QWidget* dono = nullptr);
    QComboBox *ComboBox1 = nullptr, *ComboBox2 = nullptr, *ComboBox3 = nullptr;
    QLineEdit *Edit2 = nullptr, *Edit3 = nullptr;
    TCampoData *MaskEdit1 = nullptr, *MaskEdit2 = nullptr;
    TCampoData* MaskEdit3 = nullptr;   // inventory date (register 74)
    QCheckBox* CheckBox1 = nullptr;    // "Gerar Inventário"
    QPlainTextEdit* Memo1 = nullptr;
    TBotaoBS* Button1 = nullptr;
    // The generation; the path of the file written, empty when it stopped.
    QString Button1Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    TDados& m_dados;
};
