#pragma once
// "Conciliação Financeira (ECONF)": the reconciliation events sent for the
// sales' card payments, filtered by date and status, sent again or cancelled.
#include "checkout/DmECONF.h"

#include <QWidget>
#include <vector>

class TCampoData;
class TCampoLista;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmConcFinanceira : public QWidget {
    Q_OBJECT
public:
    TfrmConcFinanceira(TDados& dados, QWidget* dono = nullptr);

    TCampoData *edDe = nullptr, *edAte = nullptr;
    TCampoLista* cbStatus = nullptr;
    TGradeBS* grade = nullptr;

public slots:
    void Atualizar();
    void Reenviar();
    void Cancelar();

protected:
    void showEvent(QShowEvent* e) override;

private:
    const TLinhaConcFinanceira* Selecionada() const;
    TDados& d;
    TModeloConsulta* m_modelo = nullptr;
    std::vector<TLinhaConcFinanceira> m_linhas;
};
