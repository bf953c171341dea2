#pragma once
// "Mensagens de O.S. (WhatsApp)": the texts the customer gets at each moment
// of an order, with the placeholders they may use.
#include "services/os/MensagensOS.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class TDados;

class TfrmCadMsgOS : public QDialog {
    Q_OBJECT
public:
    TfrmCadMsgOS(TDados& dados, QWidget* dono = nullptr);
    bool Gravar();
    // Whether the selected template's panel holds what is not saved yet.
    bool TemAlteracao() const;
    void reject() override;

    QListWidget* dgTpl = nullptr;
    QLineEdit* edtDescricao = nullptr;
    QPlainTextEdit* memoTexto = nullptr;
    QCheckBox* chkAtivo = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Mostrar(int i);
    void GravarEAvisar();
    TDados& m_dados;
    QList<TModeloMsgOS> m_modelos;
    int m_atual = -1;
};
