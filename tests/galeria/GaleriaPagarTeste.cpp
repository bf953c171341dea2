// The payables' screens drawn into the gallery over a small shop's bills: the
// list with its cards and a title paid in part, the entry of a new title in
// three parcels, the single settlement and the batch of two marked titles.
#include "galeria/CabeNaTela.h"
#include "purchases/pagar/BaixaPagar.h"
#include "purchases/pagar/ListaPagar.h"
#include "purchases/pagar/PagarDeTeste.h"
#include "purchases/telas/FrmBaixaPagar.h"
#include "purchases/telas/FrmCadPagar.h"
#include "purchases/telas/FrmConsPagar.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {
class GaleriaPagar : public Pagar {};
}  // namespace

TEST_F(GaleriaPagar, ListaLancamentoBaixaELote) {
    dados->eSupervisor = true;
    Sql(SqlTituloPagar(10, "100.00", "2026-04-10"));
    Sql(SqlTituloPagar(11, "250.00", "2026-04-25"));
    Sql(SqlTituloPagar(12, "89.90", "2026-05-15", 61));
    Sql(QStringLiteral("update CPAGAR set VLPAGO = 40, VL_RESTANTE = 60, SITUACAO = 'P' where CODIGO = 10"));
    {
        TfrmConsPagar lista(*dados, QStringLiteral("MnContasPagar"));
        lista.resize(1340, 700);
        lista.edInicio->setDate(QDate(2026, 4, 1));
        lista.edFim->setDate(QDate(2026, 5, 31));
        lista.Filtrar();
        Fotografar(&lista, QStringLiteral("contas-a-pagar"));
    }
    {
        TfrmCadPagar titulo(*dados, 0);
        titulo.edDocumento->setText(QStringLiteral("NF 77"));
        titulo.edValor->setText(QStringLiteral("150,00"));
        titulo.SpinEdit1->setValue(3);
        Fotografar(&titulo, QStringLiteral("lancamento-de-contas-a-pagar"));
    }
    {
        TfrmBaixaPagar baixa(*dados, 11);
        baixa.edPago->setText(QStringLiteral("200,00"));
        Fotografar(&baixa, QStringLiteral("baixa-de-contas-a-pagar"));
    }
    {
        MarcarTituloPagar(*dados, 10, true);
        MarcarTituloPagar(*dados, 11, true);
        TLotePagar lote;
        ASSERT_TRUE(PrepararLotePagar(*dados, 60, Hoje(), lote).Vazia());
        TfrmBaixaPagarLote baixa(*dados, lote);
        Fotografar(&baixa, QStringLiteral("baixa-em-lote-a-pagar"));
    }
}
