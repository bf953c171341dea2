#pragma once
// "Consulta de Transações SuperTEF" (Ctrl+T at the till): the card payments
// made through the card-payment service, by period, brand and status, with
// one payment's detail as the service reports it.
#include "pos/ConsultasDoCaixa.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmConsultaTransacoesSuperTEF : public QDialog {
    Q_OBJECT
public:
    explicit TfrmConsultaTransacoesSuperTEF(TDados& dados, QWidget* dono = nullptr);
    QLineEdit *edtDe = nullptr, *edtAte = nullptr;
    QComboBox *cbBandeira = nullptr, *cbStatus = nullptr;
    TGradeBS* grade = nullptr;
    QPlainTextEdit* memoDetalhe = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }
    // Refresh: with synchronisation the service is asked first (its failure
    // is a warning and the stored list still shows).
    void Atualizar(bool sincronizar);
    void MostrarDetalhe();

private:
    TDados& m_dados;
    TModeloConsulta* m_modelo = nullptr;
};
