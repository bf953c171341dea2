#pragma once
// "Mensagens de O.S. (WhatsApp)": the texts the customer gets at each moment
// of an order, with the placeholders they may use.
#include "services/os/MensagensOS.h"

#include <QDialog>

class QPlainTextEdit;
class QStandardItem;
class QStandardItemModel;
class TDados;
class TGradeBS;

class TfrmCadMsgOS : public QDialog {
    Q_OBJECT
public:
    TfrmCadMsgOS(TDados& dados, QWidget* dono = nullptr);
    // Saves the template being edited (the grid's current row).
    bool Gravar();
    // Whether the current row holds what is not saved yet.
    bool TemAlteracao() const;
    void reject() override;

    // The templates, edited in the cells; the current one's text in the memo.
    TGradeBS* dgTpl = nullptr;
    QPlainTextEdit* memoTexto = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Mostrar(int linha);
    void LinhaTrocada(int nova);
    void CelulaDigitada(QStandardItem* i);
    TModeloMsgOS DaLinha(int linha) const;
    void GravarEAvisar();
    void EsticarColunas();
    TDados& m_dados;
    QStandardItemModel* m_modelos = nullptr;
    TModeloMsgOS m_lido;   // the current row as stored
    int m_linha = -1;
    bool m_enchendo = false;
};
