#pragma once
// "Boletos Emitidos": the issued-boleto register filtered by period,
// status and a searched text; the selected boleto's PDF opened, its
// digitable line copied, the bank's reply to its registration shown.
#include "boletos/gerenciador/BoletosEmitidos.h"

#include <QDialog>
#include <QList>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QStandardItemModel;
class TBotaoBS;
class TDados;
class TGradeBS;

class TfrmGERENCIADORconsulta : public QDialog {
    Q_OBJECT
public:
    TfrmGERENCIADORconsulta(TDados& dados, QWidget* dono = nullptr);
    QLineEdit* edtPesquisa = nullptr;
    QDateEdit *edtDe = nullptr, *edtAte = nullptr;
    QComboBox* cbStatus = nullptr;
    TGradeBS* grade = nullptr;
    QPlainTextEdit* memRetorno = nullptr;
    TBotaoBS *btnPdf = nullptr, *btnLinha = nullptr;
    void Atualizar();
    void AbrirPdf();
    void CopiarLinha();
    const QList<TBoletoNoGerenciador>& Linhas() const { return m_linhas; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    const TBoletoNoGerenciador* Atual() const;
    void Selecionou();
    TDados& m_dados;
    QStandardItemModel* m_modelo = nullptr;
    QList<TBoletoNoGerenciador> m_linhas;
};
