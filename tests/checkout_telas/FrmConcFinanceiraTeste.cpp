// The ECONF list window, opened from the program's registry: the events of
// the period by status, and the cancellation refused on an event that is not
// registered, without asking the authority.
#include "checkout/telas/FrmConcFinanceira.h"
#include "checkout/telas/FrmFechaVenda.h"
#include "core/data/ItensMenu.h"
#include "registers/telas/TelaFinanceira.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Campos.h"

#include <memory>

namespace {
class TelaConcFinanceira : public TelaFinanceira {
protected:
    // Order matters here: the window type is registered before Abrir looks it up, and the rows are
    // inserted before the window loads its list.
    void SetUp() override {
        TelaFinanceira::SetUp();
        RegistrarTelasFechamento(registro);
        // Events 1 to 3 are one to three days old and event 4 is 45. The first arg fills both %1
        // places, so FK_VENDA equals CODIGO; the two-string arg then fills %2 with the status and
        // %3 with the type.
        for (const auto& [codigo, status, tipo, dias] :
             {std::tuple{1, "REGISTRADO", "110750", 1}, {2, "REJEITADO", "110750", 2}, {3, "CANCELADO", "110750", 3},
              {4, "ERRO", "110750", 45}})
            Sql(QStringLiteral("insert into CONC_FINANCEIRA (CODIGO, FK_VENDA, CHAVE_NFE, N_SEQ_EVENTO, TP_EVENTO, STATUS, DT_EVENTO) "
                               "values (%1, %1, '23261211222333000181650010000000011000000019', 1, '%3', '%2', "
                               "dateadd(-%4 day to current_timestamp))")
                    .arg(codigo)
                    .arg(QLatin1String(status), QLatin1String(tipo))
                    .arg(dias));
        tela.reset(Abrir<TfrmConcFinanceira>(ItemMenu::MnConcFinanceira));
        ASSERT_TRUE(tela);
        tela->show();
    }
    void TearDown() override {
        // The window goes before the base fixture is torn down; left to the member's destructor,
        // it would outlive that teardown.
        tela.reset();
        TelaFinanceira::TearDown();
    }
    // Reads column 5 in the model's row order, so comparing the result checks the sorting as well
    // as the filter.
    QStringList Status() {
        QStringList s;
        auto* m = static_cast<TModeloConsulta*>(tela->grade->model());
        for (int l = 0; l < m->rowCount(); ++l) s << m->Valor(l, 5).toString();
        return s;
    }
    std::unique_ptr<TfrmConcFinanceira> tela;
};
}  // namespace

TEST_F(TelaConcFinanceira, ListaDoPeriodoPorStatus) {
    // Expects codes 3, 2, 1, which is also oldest first.
    EXPECT_EQ(Status(), (QStringList{"CANCELADO", "REJEITADO", "REGISTRADO"})) << "45 dias atras fica fora dos 30 do filtro";
    tela->cbStatus->SetItemIndex(3);   // REJEITADO
    tela->Atualizar();
    EXPECT_EQ(Status(), QStringList{"REJEITADO"});
}

TEST_F(TelaConcFinanceira, SoCancelaEventoRegistrado) {
    tela->cbStatus->SetItemIndex(3);
    tela->Atualizar();
    // The filter leaves just event 2, so row 0 is the rejected one.
    tela->grade->selectRow(0);
    tela->Cancelar();
    EXPECT_TRUE(dialogos.join('\n').contains("So e possivel cancelar um ECONF com status REGISTRADO.")) << dialogos.join('\n').toStdString();
    // Read from the table, not the grid, to prove the stored status did not change.
    EXPECT_EQ(Texto("select STATUS from CONC_FINANCEIRA where CODIGO = 2"), "REJEITADO");
}
