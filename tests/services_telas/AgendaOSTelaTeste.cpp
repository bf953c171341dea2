// The technicians' agenda from its menu item: the booked orders of the
// period, late and today's counted, cancelled ones never listed, filtered by
// technician and by the pending ones.
#include "core/DadosDeTeste.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Relogio.h"
#include "registers/PessoaDeTeste.h"
#include "services/telas/FrmAgendaOS.h"
#include "services/telas/RegistroServicos.h"
#include "ui/grid/Grade.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/shell/RegistroShell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QTest>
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
    std::unique_ptr<TfrmAgendaOS> Abrir() {
        RegistrarTelasServicos(registro);
        const TTelaRegistrada* t = registro.Achar(QStringLiteral("MnAgendaOS"));
        if (!t) return nullptr;
        return std::unique_ptr<TfrmAgendaOS>(
            qobject_cast<TfrmAgendaOS*>(t->fabrica(TContextoTela{*dados, QStringLiteral("MnAgendaOS"), nullptr})));
    }
    TRegistroShell registro;
};

TEST_F(TelaAgendaOS, PeriodoContadoresEFiltros) {
    std::unique_ptr<TfrmAgendaOS> f = Abrir();
    ASSERT_NE(f, nullptr);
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
// Each booking drawn by its state: late red and bold, today's blue and bold,
// a concluded one grey, a future one the grid's own.
TEST_F(TelaAgendaOS, CoresDasLinhas) {
    std::unique_ptr<TfrmAgendaOS> f = Abrir();
    ASSERT_NE(f, nullptr);
    f->show();
    f->Periodo(QDate(2026, 7, 20), QDate(2026, 7, 31));
    ASSERT_TRUE(f->dgAgenda->OnCorDaLinha);
    const struct {
        int os;
        int fundo, texto;  // 0: the grid's own
        bool negrito;
    } casos[] = {{1, 0xFFE6E6, 0xDB4444, true}, {2, 0xE6F2FC, 0x003399, true}, {3, 0xF4F4F4, 0x909090, false}, {5, 0, 0, false}};
    QAbstractItemModel* m = f->dgAgenda->model();
    ASSERT_EQ(m->rowCount(), 4);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.os);
        int linha = -1;
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->index(r, 0).data().toInt() == c.os) linha = r;
        ASSERT_GE(linha, 0);
        const std::optional<TCorDaLinhaBS> cor = f->dgAgenda->OnCorDaLinha(m->index(linha, 3));
        ASSERT_EQ(cor.has_value(), c.fundo != 0);
        if (!cor) continue;
        EXPECT_EQ(cor->fundo, TCor(c.fundo));
        EXPECT_EQ(cor->texto, TCor(c.texto));
        EXPECT_EQ(cor->negrito, c.negrito);
        EXPECT_FALSE(cor->naLinhaAtual);   // the selected row keeps the grid's colours
    }
}

// F4 prints the agenda ordered by technician with the filter in the subtitle;
// an inverted period or an empty one is refused with nothing opened.
TEST_F(TelaAgendaOS, ImprimirPorTecnico) {
    QStringList dialogos;
    DefinirApresentadorDialogo([&](const TPedidoDialogo& p) {
        dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
        return TRespostaDialogo{0, {}};
    });
    QString pagina;
    GanchosRelatorio().Exibir = [&](const QString& caminho, const QString&, const std::function<void()>&, const QString&, const QString&) {
        QFile arq(caminho);
        arq.open(QIODevice::ReadOnly);
        pagina = QString::fromUtf8(arq.readAll());
    };
    std::unique_ptr<TfrmAgendaOS> f = Abrir();
    ASSERT_NE(f, nullptr);
    f->show();
    f->Periodo(QDate(2026, 7, 20), QDate(2026, 7, 31));
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_TRUE(pagina.contains(QStringLiteral("Agenda de Tecnicos")));
    EXPECT_TRUE(pagina.contains(QStringLiteral("20/07/2026 a 31/07/2026  |  todos os tecnicos")));
    // Ordered by technician first: the latest booking, without one ("SEM TECNICO"), before TECNICO X's.
    EXPECT_GT(pagina.indexOf(QStringLiteral("SEM TECNICO")), 0);
    EXPECT_LT(pagina.indexOf(QStringLiteral("SEM TECNICO")), pagina.indexOf(QStringLiteral("TECNICO X")));
    EXPECT_FALSE(pagina.contains(QStringLiteral(">4<")));   // the cancelled order
    pagina.clear();
    f->chkPendentes->setChecked(true);
    f->cbTecnico->setCurrentIndex(1);
    ASSERT_TRUE(f->Imprimir());
    EXPECT_TRUE(pagina.contains(QStringLiteral("  |  TECNICO X  |  somente nao concluidas")));
    EXPECT_FALSE(pagina.contains(QStringLiteral("SEM TECNICO")));
    EXPECT_TRUE(dialogos.isEmpty());
    pagina.clear();
    f->Periodo(QDate(2026, 8, 1), QDate(2026, 8, 31));
    EXPECT_FALSE(f->Imprimir());
    EXPECT_EQ(dialogos.value(0), QString::fromUtf8("Atenção / Nenhuma OS agendada no periodo informado."));
    EXPECT_TRUE(pagina.isEmpty());
    GanchosRelatorio().Exibir = {};
    DefinirApresentadorDialogo({});
}
// The three flexible columns share what the fixed ones leave, at least 360
// px together, in 2/8, 3/8 and the rest.
TEST(LargurasDaAgendaOS, TecnicoClienteEObjeto) {
    const QList<int> fixas{80, 52, 55, 130, 95, 90};
    const struct {
        int cliente, grade;
        bool indicador;
        QList<int> outras;
        int tecnico, clienteCol, objeto;
    } casos[] = {
        {1200, 1210, false, fixas, 166, 250, 251},
        {1200, 1210, true, fixas, 164, 246, 246},
        {40, 1000, true, {}, 241, 361, 362},   // no client area yet: the grid's whole width
        {500, 510, false, fixas, 90, 135, 135},  // narrower than the fixed columns
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cliente);
        const TLargurasAgenda l = LargurasDaAgenda(c.cliente, c.grade, c.indicador, c.outras);
        EXPECT_EQ(l.Tecnico, c.tecnico);
        EXPECT_EQ(l.Cliente, c.clienteCol);
        EXPECT_EQ(l.Objeto, c.objeto);
    }
}
}  // namespace
