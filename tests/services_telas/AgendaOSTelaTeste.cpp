// The technicians' agenda from its menu item: the booked orders of the
// period, late and today's counted, cancelled ones never listed, filtered by
// technician and by the pending ones.
#include "core/DadosDeTeste.h"
#include "platform/base/Relogio.h"
#include "registers/PessoaDeTeste.h"
#include "services/telas/FrmAgendaOS.h"
#include "services/telas/RegistroServicos.h"
#include "ui/grid/Grade.h"
#include "ui/shell/RegistroShell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <gtest/gtest.h>
#include <memory>

namespace {
class TelaAgendaOS : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 7, 23), QTime(9, 0)));
        Sql("insert into EMPRESA (CODIGO, RAZAO, FANTASIA) values (1, 'OFICINA', 'OFICINA')");
        Sql(SqlPessoa(60, QStringLiteral("TECNICO X"), false));
        Sql("update PESSOA set TECNICO = 'S' where CODIGO = 60");
        const char* linhas[] = {"1, 'A', '2026-07-22', 60", "2, 'A', '2026-07-23', 60", "3, 'F', '2026-07-21', 60",
                                "4, 'C', '2026-07-23', 60", "5, 'A', '2026-07-25', null"};
        for (const char* l : linhas)
            Sql(QStringLiteral("insert into OS_MASTER (CODIGO, SITUACAO, DATA_AGENDADA, FK_TECNICO_AGENDA, FK_EMPRESA, NOME, "
                               "TOTAL_GERAL, HORA_AGENDADA) values (%1, 1, 'MARIA', 10, '08:30')")
                    .arg(QLatin1String(l)));
    }
    void TearDown() override {
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
};

TEST_F(TelaAgendaOS, PeriodoContadoresEFiltros) {
    TRegistroShell registro;
    RegistrarTelasServicos(registro);
    const TTelaRegistrada* t = registro.Achar(QStringLiteral("MnAgendaOS"));
    ASSERT_NE(t, nullptr);
    std::unique_ptr<TfrmAgendaOS> f(qobject_cast<TfrmAgendaOS*>(t->fabrica(TContextoTela{*dados, QStringLiteral("MnAgendaOS"), nullptr})));
    f->show();
    EXPECT_LE(f->width(), 1366);
    f->Periodo(QDate(2026, 7, 20), QDate(2026, 7, 31));
    EXPECT_EQ(f->dgAgenda->model()->rowCount(), 4);
    EXPECT_EQ(f->lblResumo->text(), "4 agendamento(s)   |   1 atrasado(s)   |   1 para hoje   |   R$ 40,00");
    f->chkPendentes->setChecked(true);
    EXPECT_EQ(f->dgAgenda->model()->rowCount(), 3);
    f->cbTecnico->setCurrentIndex(1);
    EXPECT_EQ(f->dgAgenda->model()->rowCount(), 2);
    EXPECT_EQ(f->dgAgenda->model()->index(0, 2).data().toString(), "08:30");
}
}  // namespace
