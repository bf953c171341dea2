/*
 * Exercises the notification centre, its drop-down window and its toasts over a migrated test
 * database with a frozen clock. A fixture test starts from a shop with nothing pending, inserts
 * rows or swaps a source function, calls Avaliar and then reads the resulting list back by key.
 * The centre is reached through one shared instance and static sources, so SetUp and TearDown both
 * reset it to keep one test's state out of the next. The sources and the preferences are lambdas
 * that look at fixture members when called, which lets a test change company or connection state
 * without installing them again. Two plain tests check static functions that need no database.
 */
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"
#include "ui/notifications/BancoPreferencias.h"
#include "ui/notifications/CentralNotificacoesUI.h"
#include "ui/notifications/MenuNovidades.h"
#include "ui/notifications/NotificacaoUI.h"
#include "ui/notifications/Toasts.h"
#include "ui/notifications/Notificacoes.h"
#include "ui/shell/RegistroShell.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QMenuBar>
#include <QTest>
#include <QFile>
#include <gtest/gtest.h>

namespace {
using N = TNivelNotificacao;

class CentralNoBanco : public TesteComPasta {
protected:
    void SetUp() override {
        TesteComPasta::SetUp();
        // Notifications of one evaluation share a creation time: evaluation order breaks ties.
        Relogio::Congelar(QDateTime(QDate::currentDate(), QTime(9, 0)));
        m_conexao = m_banco.Conectar();
        // Both lambdas read the members at call time: assigning m_empresa is enough to change
        // company, and 0 stands for no company at all.
        DefinirBancoDasPreferencias({[this] { return m_conexao.get(); }, [this] { return m_empresa; }, {}});
        // A quiet baseline: a backup from today, an IBPT table in force, a version without news.
        QDir(Pasta()).mkpath("backup");
        // Later tests delete this file to make the BACKUP notification appear, so it has to exist
        // before the first evaluation of each test.
        GravarTexto(NaPasta("backup/hoje.fbk"), "x");
        Sql("insert into IBPT (CODIGO, VIGENCIAFIM) values ('12345678', '31/12/2999')");
        // The entries are positional: the third gives the folder and the sixth a version.
        // Reordering the members of TFontesNotificacoes would hand these lambdas to other sources.
        TCentralNotificacoes::DefinirFontes({{}, {}, [this] { return Pasta(); }, {}, {}, [] { return QString("1.0.0"); }});
        // Liberar is called wherever what the centre holds must not carry over: here between
        // tests, and in the settings test after each change of company.
        TCentralNotificacoes::Liberar();
    }
    void TearDown() override {
        // The centre, its sources and the preferences are let go while m_conexao still exists,
        // because their lambdas reach into this fixture. Closing the connection first would leave
        // them returning a null pointer.
        TCentralNotificacoes::Liberar();
        TCentralNotificacoes::DefinirFontes({});
        DefinirBancoDasPreferencias({});
        Relogio::Soltar();
        m_conexao.reset();
        TesteComPasta::TearDown();
    }
    void Sql(const QString& sql) { TConsulta(*m_conexao, sql).Executar(); }
    // Copies the installed sources, lets the caller change some members and installs the copy, so
    // the folder and version from SetUp stay in force unless they are overwritten.
    void Fontes(const std::function<void(TFontesNotificacoes&)>& mudar) {
        TFontesNotificacoes f = TCentralNotificacoes::Fontes();
        mudar(f);
        TCentralNotificacoes::DefinirFontes(f);
    }
    // Keeps the list's order and its repeated keys, so a test can check both the ranking and two
    // entries that share a key, such as CPAGAR twice.
    QStringList Ids() const {
        QStringList r;
        for (const auto& n : C().Lista()) r.append(n->Id);
        return r;
    }
    // Returns the first entry with exactly this key, or null when there is none. The list owns the
    // object, so the pointer must not be kept across an evaluation, publication or removal; the
    // tests look it up again each time. The comparison is case-sensitive, unlike the centre's own
    // methods, which accept "backup" for BACKUP.
    const TNotificacao* Achar(const QString& id) const {
        for (const auto& n : C().Lista())
            if (n->Id == id) return n.get();
        return nullptr;
    }
    static TCentralNotificacoes& C() { return TCentralNotificacoes::Instancia(); }
    // Reads the stored settings as text rows of company, key, switch and silence date, with an
    // empty string for a null date. The key is trimmed so that column padding cannot spoil a
    // comparison, and the ordering makes the result the same on each run. A switched-off key reads
    // {"1", "ZAP_FALHA", "N", ""}.
    QList<QStringList> Config() {
        TConsulta q(*m_conexao, "select FK_EMPRESA, ID, ATIVO, SILENCIAR_ATE from NOTIFICACAO_CONFIG order by 1, 2");
        q.Abrir();
        QList<QStringList> r;
        for (q.Primeiro(); !q.Eof(); q.Proximo())
            r.append({q.Campo(0).ComoTexto(), q.Campo(1).ComoTexto().trimmed(), q.Campo(2).ComoTexto(),
                      q.Campo(3).EhNulo() ? QString() : q.Campo(3).ComoData().toString(Qt::ISODate)});
        return r;
    }

    // Declared before m_conexao, so it is destroyed after it and the database outlives its
    // connection.
    TBancoMigrado m_banco;
    std::unique_ptr<TConexao> m_conexao;
    int m_empresa = 1;
};
}

TEST_F(CentralNoBanco, BancoSemPendenciasNaoNotifica) {
    C().Avaliar();
    EXPECT_EQ(C().Total(), 0) << Ids().join(",").toStdString();
    EXPECT_EQ(C().NivelMaximo(), N::nvSucesso);
    EXPECT_EQ(C().Resumo(), "Nada pendente");
    const QStringList log = LinhasDoLog("Notificacoes");
    // This line shows that an evaluation ran and found nothing; an empty list alone would look the
    // same if Avaliar had done nothing.
    EXPECT_FALSE(log.filter("0 notificacao(oes)").isEmpty());
    // Every evaluator's query runs on the real schema.
    EXPECT_TRUE(log.filter("ERRO").isEmpty()) << log.join("\n").toStdString();
    EXPECT_TRUE(log.filter("AVISO").isEmpty()) << log.join("\n").toStdString();
}

TEST_F(CentralNoBanco, AvaliaSoAEmpresaAtualEOrdenaPorNivel) {
    // Company 1: two NFC-e in contingency (critical), one with no number (ignored); a late payable.
    Sql("insert into NFCE_MASTER (CODIGO, SITUACAO, FKEMPRESA, MODELO, NUMERO) values (1, 'O', 1, '65', 10)");
    Sql("insert into NFCE_MASTER (CODIGO, SITUACAO, FKEMPRESA, MODELO, NUMERO) values (2, 'O', 1, '65', 11)");
    Sql("insert into NFCE_MASTER (CODIGO, SITUACAO, FKEMPRESA, MODELO, NUMERO) values (3, 'O', 1, '65', 0)");
    Sql("insert into NFCE_MASTER (CODIGO, SITUACAO, FKEMPRESA, MODELO, NUMERO) values (4, 'O', 2, '65', 12)");
    Sql("insert into CPAGAR (CODIGO, FKEMPRESA, SITUACAO, DTVENCIMENTO, VALOR, VL_RESTANTE) "
        "values (1, 1, 'A', current_date - 3, 1500, 1234.5)");
    Sql("insert into CPAGAR (CODIGO, FKEMPRESA, SITUACAO, DTVENCIMENTO, VALOR) values (2, 1, 'A', current_date, 80)");
    Sql("insert into CPAGAR (CODIGO, FKEMPRESA, SITUACAO, DTVENCIMENTO, VALOR) values (3, 2, 'A', current_date, 99)");
    // A failed migration counts for every company.
    Sql("insert into SCHEMA_MIGRACAO (ID, SITUACAO) values ('20990101_teste', 'E')");
    C().Avaliar();
    // CPAGAR stands twice because bills due today and bills in arrears are separate entries under
    // one key. With the contingency and the migration that makes the four counted in the summary
    // below.
    EXPECT_EQ(Ids(), (QStringList{"NFCE_CONTINGENCIA", "MIGRACAO", "CPAGAR", "CPAGAR"}));
    const TNotificacao* nfce = Achar("NFCE_CONTINGENCIA");
    ASSERT_NE(nfce, nullptr);
    EXPECT_EQ(nfce->Titulo, "2 NFC-e em contingência");
    EXPECT_TRUE(nfce->Fixa);
    EXPECT_EQ(nfce->AcaoMenu, "MnNFCe");
    QStringList detalhes;
    // Joins title and detail, so each amount is checked against its own title without fixing which
    // of the two CPAGAR entries comes first.
    for (const auto& n : C().Lista())
        if (n->Id == "CPAGAR") detalhes << n->Titulo + " | " + n->Detalhe;
    EXPECT_TRUE(detalhes.contains("1 conta(s) a pagar vence(m) hoje | Total do dia: R$ 80,00."));
    // The arrears add up the outstanding balance and not the face value: bill 1 has VALOR 1500 and
    // VL_RESTANTE 1234.5, and 1.234,50 is shown.
    EXPECT_TRUE(detalhes.contains("1 conta(s) a pagar em atraso | Saldo devedor vencido: R$ 1.234,50."));
    EXPECT_TRUE(C().TemCritico());
    EXPECT_EQ(C().Resumo(), "4 avisos, 4 não lidos");

    // Another company sees only its own documents and the shared checks.
    m_empresa = 2;
    C().Avaliar();
    // Company 2 has one bill due today and none overdue, hence a single CPAGAR here.
    EXPECT_EQ(Ids(), (QStringList{"NFCE_CONTINGENCIA", "MIGRACAO", "CPAGAR"}));
    EXPECT_EQ(Achar("NFCE_CONTINGENCIA")->Titulo, "1 NFC-e em contingência");
    // Without a company only the checks without a company filter remain.
    m_empresa = 0;
    C().Avaliar();
    EXPECT_EQ(Ids(), (QStringList{"MIGRACAO"}));
}

TEST_F(CentralNoBanco, CertificadoPorDiasAteOVencimento) {
    const QDate hoje = QDate::currentDate();
    // Freezes again from `hoje`, so the dates computed below and the centre's clock agree even if
    // midnight passed after SetUp.
    Relogio::Congelar(QDateTime(hoje, QTime(9, 0)));
    struct Caso {
        int dias;
        const char* titulo;
        N nivel;
        bool fixa;
    };
    // The cases sit on the edges of the ranges: 3 days left is still critical and pinned, 7 is a
    // warning, 15 is information and 16 gives nothing. Day 0 counts as about to expire, and only
    // -1 as expired. A null title marks the case where no notification is expected.
    const Caso casos[] = {
        {-1, "Certificado digital VENCIDO", N::nvCritico, true},
        {0, "Certificado vence em 0 dia(s)", N::nvCritico, true},
        {3, "Certificado vence em 3 dia(s)", N::nvCritico, true},
        {7, "Certificado vence em 7 dias", N::nvAviso, false},
        {15, "Certificado vence em 15 dias", N::nvInfo, false},
        {16, nullptr, N::nvSucesso, false},
    };
    for (const Caso& c : casos) {
        const QString data = hoje.addDays(c.dias).toString("dd/MM/yyyy");
        // The inner lambda copies `data` because it stays installed after this pass of the loop
        // ends; a reference would then point at a destroyed string.
        Fontes([&](TFontesNotificacoes& f) { f.validadeCertificado = [data] { return data; }; });
        C().Avaliar();
        const TNotificacao* n = Achar("CERT_VENCIDO");
        if (!c.titulo) {
            EXPECT_EQ(n, nullptr) << c.dias;
            continue;
        }
        ASSERT_NE(n, nullptr) << c.dias;
        EXPECT_EQ(n->Titulo, c.titulo);
        EXPECT_EQ(n->Nivel, c.nivel) << c.dias;
        EXPECT_EQ(n->Fixa, c.fixa) << c.dias;
        EXPECT_TRUE(n->Detalhe.contains(data));
    }
    // Text that is not a date produces no notification, instead of being taken for an expired
    // certificate.
    Fontes([](TFontesNotificacoes& f) { f.validadeCertificado = [] { return QString("sem data"); }; });
    C().Avaliar();
    EXPECT_EQ(Achar("CERT_VENCIDO"), nullptr);
}

TEST_F(CentralNoBanco, ConfigGravaUmaLinhaSoParaOQueFogeDoPadrao) {
    EXPECT_TRUE(Config().isEmpty());
    C().DefinirHabilitada("zap_falha", false);
    C().DefinirHabilitada("ZAP_FALHA", false);   // update-or-insert: still one row
    EXPECT_EQ(Config(), (QList<QStringList>{{"1", "ZAP_FALHA", "N", ""}}));
    EXPECT_FALSE(C().LigadaNaEmpresa("Zap_Falha"));
    // Another company keeps its default.
    m_empresa = 2;
    // The centre is released after m_empresa changes, so the answer below comes from the new
    // company's settings and not from those already held for the old one.
    TCentralNotificacoes::Liberar();
    EXPECT_TRUE(C().LigadaNaEmpresa("ZAP_FALHA"));
    m_empresa = 1;
    TCentralNotificacoes::Liberar();
    EXPECT_FALSE(C().Habilitada("ZAP_FALHA"));
    C().DefinirHabilitada("ZAP_FALHA", true);
    // Switching back on turns the row to 'S' and does not delete it, so a row may exist that
    // equals the default.
    EXPECT_EQ(Config(), (QList<QStringList>{{"1", "ZAP_FALHA", "S", ""}}));
    EXPECT_TRUE(C().Habilitada("ZAP_FALHA"));
    // A lower-case 'n' written by someone else also switches off.
    Sql("insert into NOTIFICACAO_CONFIG (FK_EMPRESA, ID, ATIVO) values (1, 'BACKUP', 'n')");
    // Without this file an evaluation would raise BACKUP, so its absence below can be credited to
    // the 'n' in the table. The row was written behind the centre's back, and Avaliar picks it up
    // without a Liberar.
    QFile::remove(NaPasta("backup/hoje.fbk"));
    C().Avaliar();
    EXPECT_EQ(Achar("BACKUP"), nullptr);
    EXPECT_FALSE(C().LigadaNaEmpresa("backup"));
}

TEST_F(CentralNoBanco, SilencioDuraAteODiaSeguinte) {
    const QDate hoje = QDate::currentDate();
    Relogio::Congelar(QDateTime(hoje, QTime(10, 0)));
    QFile::remove(NaPasta("backup/hoje.fbk"));
    C().Avaliar();
    ASSERT_NE(Achar("BACKUP"), nullptr);
    EXPECT_EQ(Achar("BACKUP")->Detalhe, "A pasta de backup está vazia. Um disco que falhar leva a loja junto.");
    // Both 0 and -5 store tomorrow's date, and the second call updates the row of the first, so
    // one row remains.
    for (int dias : {0, -5}) {
        C().SilenciarAte("backup", dias);   // below 1 counts as 1
        EXPECT_EQ(Config(), (QList<QStringList>{{"1", "BACKUP", "S", hoje.addDays(1).toString(Qt::ISODate)}}));
    }
    EXPECT_EQ(Achar("BACKUP"), nullptr);   // removed at once
    QDate ate;
    EXPECT_TRUE(C().SilenciadaAte("BACKUP", ate));
    EXPECT_EQ(ate, hoje.addDays(1));
    // Silence and switch are separate: the key stays on for the company while its date holds the
    // notification back.
    EXPECT_TRUE(C().LigadaNaEmpresa("BACKUP"));
    C().Avaliar();
    EXPECT_EQ(Achar("BACKUP"), nullptr);
    // The next day it is back.
    Relogio::Congelar(QDateTime(hoje.addDays(1), QTime(8, 0)));
    // The stored date is the first day on which the notification may show again, not the last
    // silent one: silenced at 10:00 for one day, it is back at 08:00 the next morning, after 22
    // hours.
    C().Avaliar();
    EXPECT_NE(Achar("BACKUP"), nullptr);
    // Reactivating ends a silence without touching the switch.
    Relogio::Congelar(QDateTime(hoje, QTime(10, 0)));
    C().SilenciarAte("BACKUP", 3);
    C().ReativarAgora("backup");
    EXPECT_EQ(Config(), (QList<QStringList>{{"1", "BACKUP", "S", ""}}));
    EXPECT_FALSE(C().SilenciadaAte("BACKUP", ate));
    // `ate` still held tomorrow's date from the earlier call, so this also checks that
    // SilenciadaAte clears its output when there is no silence.
    EXPECT_FALSE(ate.isValid());
}

TEST_F(CentralNoBanco, PublicarSubstituiAChaveEAnuncia) {
    int avisos = 0;
    // The listener refers to a local counter; it is replaced further down by one that captures
    // nothing, before the counter goes out of scope.
    C().AoMudar = [&](TCentralNotificacoes&) { ++avisos; };
    C().Avaliar();
    EXPECT_EQ(avisos, 1);
    EXPECT_TRUE(C().Publicar("atualizacao", N::nvInfo, "Versão 2.0.0 pronta para instalar", "d", "Instalar agora",
                             "MnAtualiza", false));
    // Publishing announces twice even when the key was not listed before: 1 from the evaluation
    // plus 2 makes 3. A listener therefore also runs at a moment when the key is missing from the
    // list.
    EXPECT_EQ(avisos, 3);   // removal, then insertion
    EXPECT_TRUE(C().Publicar("ATUALIZACAO", N::nvInfo, "Versão 2.0.1 pronta para instalar", "d", "Instalar agora",
                             "MnAtualiza", false));
    EXPECT_TRUE(C().Publicar("OUTRA", N::nvAviso, "t", "d", "", "", true));
    ASSERT_EQ(C().Total(), 2);
    EXPECT_EQ(C().Lista().front()->Id, "OUTRA");   // newest on top
    EXPECT_EQ(Achar("ATUALIZACAO")->Titulo, "Versão 2.0.1 pronta para instalar");
    EXPECT_FALSE(Achar("OUTRA")->TemAcao());
    EXPECT_EQ(C().TotalNaoLidas(), 2);
    C().MarcarTodasLidas();
    EXPECT_EQ(C().TotalNaoLidas(), 0);
    EXPECT_EQ(C().Resumo(), "2 avisos, todos vistos");
    // A key switched off is not published.
    C().DefinirHabilitada("ATUALIZACAO", false);
    EXPECT_FALSE(C().Publicar("ATUALIZACAO", N::nvInfo, "t", "d", "", "", false));
    // A failing listener is logged and does not escape.
    C().AoMudar = [](TCentralNotificacoes&) { throw std::runtime_error("barra fechada"); };
    C().Remover("outra");
    // The entry left is ATUALIZACAO: switching its key off blocked the new publication but did not
    // take away the one already listed. The removal of OUTRA also held although the listener
    // threw.
    EXPECT_EQ(C().Total(), 1);
    EXPECT_FALSE(LinhasDoLog("Notificacoes").filter("barra fechada").isEmpty());
}

TEST_F(CentralNoBanco, DuasComAMesmaChaveSaemJuntas) {
    const auto produto = [&](int codigo, const char* servico, int atual, int minimo) {
        Sql(QString("insert into PRODUTO (CODIGO, EMPRESA, ATIVO, SERVICO, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, "
                     "QTD_MIN, NCM) values (%1, 1, 'S', '%2', 'P', 1, current_date, %3, %4, '12345678')")
                .arg(codigo).arg(servico).arg(atual).arg(minimo));
    };
    produto(1, "N", -2, 0);
    produto(2, "N", 1, 5);
    produto(3, "S", -9, 1);   // services have no stock
    C().Avaliar();
    ASSERT_EQ(Ids(), (QStringList{"ESTOQUE", "ESTOQUE"}));
    EXPECT_EQ(C().Lista()[0]->Titulo, "1 produto(s) com estoque negativo");
    // The two counts overlap. Product 1 has -2 against a minimum of 0 and product 2 has 1 against
    // 5, so both are below the minimum, while only product 1 is negative; the detail says so to
    // keep the reader from adding 1 and 2.
    EXPECT_EQ(C().Lista()[1]->Titulo, "2 produto(s) abaixo do estoque mínimo");
    EXPECT_EQ(C().Lista()[1]->Detalhe,
              "Hora de repor antes de faltar na gôndola. 1 deste total está com saldo negativo.");
    C().Remover("estoque");
    EXPECT_EQ(C().Total(), 0);
}

TEST_F(CentralNoBanco, FalhaDeUmAvaliadorNaoParaOsOutros) {
    Sql("drop table NOTIFICACAO_CONFIG");
    Sql("drop table MENSAGEM_ZAP");
    Sql("delete from IBPT");
    Fontes([](TFontesNotificacoes& f) { f.versaoPronta = [] { return QString("9.9.9"); }; });
    C().Avaliar();
    // With the settings table gone the keys count as switched on, so the empty IBPT table and the
    // ready version are still reported. The failed message query costs only its own notification.
    EXPECT_EQ(Ids(), (QStringList{"IBPT", "ATUALIZACAO"}));
    const QStringList log = LinhasDoLog("Notificacoes");
    EXPECT_FALSE(log.filter("config indisponivel").isEmpty());
    EXPECT_FALSE(log.filter("falador indisponivel").isEmpty());
    // Writes that fail change nothing in memory.
    C().DefinirHabilitada("IBPT", false);
    EXPECT_TRUE(C().LigadaNaEmpresa("IBPT"));
}

TEST_F(CentralNoBanco, NovidadesDaVersaoInstalada) {
    Fontes([](TFontesNotificacoes& f) { f.versaoInstalada = [] { return QString("7.4.8.120"); }; });
    C().Avaliar();
    const TNotificacao* n = Achar("NOVIDADES");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Titulo, "4 novidades na versão 7.4.8");
    EXPECT_EQ(n->TextoAcao, "Ver as novidades");
    EXPECT_EQ(n->Nivel, N::nvSucesso);
}

TEST(ContadorDoSino, PassaDe99) {
    EXPECT_EQ(TCentralNotificacoes::TextoDoContador(7), "7");
    EXPECT_EQ(TCentralNotificacoes::TextoDoContador(99), "99");
    EXPECT_EQ(TCentralNotificacoes::TextoDoContador(100), "99+");
    EXPECT_EQ(TCentralNotificacoes::TextoDoContador(120), "99+");
}

TEST(Novidades, VersaoDeEstreia) {
    struct Caso {
        const char* estreia;
        const char* instalada;
        bool nova;
    };
    // An item is new from its first version up to two patches later within the same major and
    // minor: 7.4.6 still counts in 7.4.8 but not in 7.4.9 or 7.5.0. A leading v is ignored, and an
    // empty or unreadable version on either side gives false.
    const Caso casos[] = {
        {"7.4.6", "7.4.6", true},  {"7.4.6", "7.4.8", true},  {"7.4.6", "7.4.9", false},
        {"7.4.6", "7.5.0", false}, {"7.1.8", "7.4.6", false}, {"7.4.6", "8.0.0", false},
        {"v7.4.6", "7.4.7", true}, {"", "7.4.6", false},      {"7.4.6", "", false},
        {"x.y", "7.4.6", false},
    };
    for (const Caso& c : casos) EXPECT_EQ(TMenuNovidades::EhNovaEm(c.estreia, c.instalada), c.nova) << c.estreia << " " << c.instalada;
}

TEST_F(CentralNoBanco, TabelaIbptFilaDoFaladorEContingenciaDoCte) {
    Sql("update IBPT set VIGENCIAFIM = '01/02/2020'");
    Sql("insert into MENSAGEM_ZAP (CODIGO, STATUS, DATA) values (1, 'FALHA', current_date)");
    Sql("insert into MENSAGEM_ZAP (CODIGO, STATUS, DATA) values (2, 'PENDENTES', current_date - 2)");
    Sql("insert into MENSAGEM_ZAP (CODIGO, STATUS, DATA) values (3, 'PENDENTES', current_date)");   // not stuck yet
    Sql("insert into CTE_MASTER (CODIGO, FKEMPRESA, SITUACAO, DH_CONTINGENCIA) "
        "values (1, 1, 'O', dateadd(-200 hour to localtimestamp))");
    Sql("insert into CTE_MASTER (CODIGO, FKEMPRESA, SITUACAO, DH_CONTINGENCIA) values (2, 1, 'O', localtimestamp)");
    C().Avaliar();
    EXPECT_EQ(Ids(), (QStringList{"CTE_CONTINGENCIA", "IBPT", "ZAP_FALHA", "ZAP_FALHA"}));
    const TNotificacao* cte = Achar("CTE_CONTINGENCIA");
    EXPECT_EQ(cte->Titulo, "2 CT-e em contingência");
    // The title counts both CT-e, while the detail counts those past the limit: 200 hours exceeds
    // 168, and the one entered just now does not.
    EXPECT_TRUE(cte->Detalhe.startsWith("1 com o prazo de 168 horas vencido. Transmita"));
    EXPECT_EQ(cte->AcaoMenu, "MnCTE");
    EXPECT_EQ(Achar("IBPT")->Detalhe,
              "Vigência terminou em 01/02/2020. Baixe a versão nova no site do IBPT e importe.");
    EXPECT_EQ(C().Lista()[2]->Titulo, "1 mensagem(ns) não entregue(s) no WhatsApp");
    // Message 2 has waited two days and counts as stuck; message 3, from today, does not. Failed
    // and stuck messages are separate entries under the key ZAP_FALHA.
    EXPECT_EQ(C().Lista()[3]->Titulo, "1 mensagem(ns) parada(s) na fila");
    // An unreadable validity is a warning and nothing else.
    Sql("update IBPT set VIGENCIAFIM = 'quando der'");
    C().Avaliar();
    EXPECT_EQ(Achar("IBPT"), nullptr);
    EXPECT_FALSE(LinhasDoLog("Notificacoes").filter("\"quando der\" -- o aviso de tabela vencida nao e avaliado").isEmpty());
}

// NF-e numbers the counter gave out that never became a note wait in the
// bell until their range is voided ('I'); another company's stay with it.
TEST_F(CentralNoBanco, NumerosDeNFeSemNotaPedemInutilizacao) {
    auto reserva = [&](int codigo, int empresa, int numero, const char* situacao) {
        Sql(QStringLiteral("insert into NFE_NUMERO_RESERVADO (CODIGO, FKEMPRESA, SERIE, NUMERO, COMPUTADOR, PROCESSO, "
                           "DATAHORA, SITUACAO) values (%1, %2, '1', %3, 'caixa', 1, current_timestamp, '%4')")
                .arg(codigo)
                .arg(empresa)
                .arg(numero)
                .arg(QLatin1String(situacao)));
    };
    reserva(1, 1, 10, "P");
    reserva(2, 1, 11, "P");
    reserva(3, 1, 12, "R");  // a note being written right now
    reserva(4, 2, 13, "P");
    reserva(5, 1, 9, "I");
    C().Avaliar();
    const TNotificacao* n = Achar("NFE_NUMERO");
    ASSERT_NE(n, nullptr) << Ids().join(",").toStdString();
    // Numbers 10 and 11 count. Number 12 is still in use, 13 belongs to company 2 and 9 is already
    // voided.
    EXPECT_EQ(n->Titulo, "2 número(s) de NF-e a inutilizar");
    EXPECT_TRUE(n->Detalhe.startsWith("2 número(s) de NF-e saíram do contador sem virar nota")) << n->Detalhe.toStdString();
    EXPECT_TRUE(n->Detalhe.contains("tela da NF-e (F5 · Inutilizar)"));
    EXPECT_EQ(n->AcaoMenu, "MnNFe");
    EXPECT_EQ(n->Nivel, N::nvAviso);
    // A pending sent-without-answer number that needs attention keeps its title and also names these.
    Sql("insert into NFE_NUMERO_PENDENTE (CODIGO, FKEMPRESA, SERIE, NUMERO, CHAVE, DATAHORA, SITUACAO, TENTATIVAS) "
        "values (1, 1, '1', 30, 'X', current_timestamp, 'X', 3)");
    C().Avaliar();
    // Both situations share the key NFE_NUMERO, so they merge into one entry: the unanswered
    // number takes the title and the two unused ones move to the detail. The entry goes away below
    // once neither situation is left.
    EXPECT_EQ(Achar("NFE_NUMERO")->Titulo, "NF-e sem resposta precisa de atenção");
    EXPECT_TRUE(Achar("NFE_NUMERO")->Detalhe.contains("2 número(s) de NF-e saíram do contador sem virar nota"));
    Sql("delete from NFE_NUMERO_PENDENTE");
    Sql("update NFE_NUMERO_RESERVADO set SITUACAO = 'I' where SITUACAO = 'P'");
    C().Avaliar();
    EXPECT_EQ(Achar("NFE_NUMERO"), nullptr);
}

TEST_F(CentralNoBanco, JanelaDaCentralListaConfiguraEDispensa) {
    QWidget dono;
    dono.resize(900, 600);
    QMenuBar barra(&dono);
    QAction* nfce = barra.addMenu("Fiscal")->addAction("NFC-e");
    // The object name links the two sides: a notification whose AcaoMenu is "MnNFCe" triggers the
    // action of that name in the installed bar.
    nfce->setObjectName("MnNFCe");
    int aberturas = 0;
    QObject::connect(nfce, &QAction::triggered, [&] { ++aberturas; });
    TNotificacaoUI::Instalar(&dono, &barra);
    C().Publicar("OUTRA", N::nvInfo, "Outra", "Sem ação.", "", "", false);
    C().Publicar("NFCE_CONTINGENCIA", N::nvCritico, "1 NFC-e em contingência", "Transmita.", "Abrir NFC-e", "MnNFCe",
                 true);
    TNotificacaoUI::AbrirCentral();
    auto* central = qobject_cast<TFormCentralNotif*>(TNotificacaoUI::Central());
    ASSERT_NE(central, nullptr);
    EXPECT_TRUE(central->isVisible());
    EXPECT_EQ(central->Resumo(), "2 avisos, 2 não lidos");
    QList<TCardNotificacao*> cards = central->Lista()->findChildren<TCardNotificacao*>();
    ASSERT_EQ(cards.size(), 2);
    EXPECT_EQ(cards[0]->Notif()->Id, "NFCE_CONTINGENCIA");
    EXPECT_GE(cards[0]->height(), 74 + 0);
    // QRect::bottom() is the last row inside the rectangle, y + height - 1, so 1 is added to get
    // the edge below the second card before its margins.
    EXPECT_EQ(central->AlturaConteudo(), cards[1]->geometry().bottom() + 1 + 8 + 2);
    // The action goes through the menu item and hides the drop-down.
    QTest::mouseClick(cards[0], Qt::LeftButton, {}, QPoint(100, cards[0]->height() - 20));
    EXPECT_EQ(aberturas, 1);
    EXPECT_FALSE(central->isVisible());
    // The close box dismisses the key until tomorrow.
    TNotificacaoUI::AbrirCentral();
    // The cards are looked up again because opening the window may have rebuilt them, and the
    // earlier pointers would then be stale.
    cards = central->Lista()->findChildren<TCardNotificacao*>();
    QTest::mouseClick(cards[1], Qt::LeftButton, {}, cards[1]->RetFechar().center());
    EXPECT_EQ(Config(), (QList<QStringList>{{"1", "OUTRA", "S", QDate::currentDate().addDays(1).toString(Qt::ISODate)}}));
    EXPECT_EQ(central->Resumo(), "1 aviso, 1 não lido");
    // The settings page: one box per catalogue entry; unchecking switches the key off.
    central->AlternarConfig();
    EXPECT_EQ(central->Resumo(), "Escolha o que aparece nesta empresa");
    const auto caixas = central->Lista()->findChildren<QCheckBox*>();
    // One box per catalogue entry, so adding or removing an entry means changing this number.
    ASSERT_EQ(caixas.size(), 24);
    QCheckBox* backup = central->Lista()->findChild<QCheckBox*>("BACKUP");
    ASSERT_NE(backup, nullptr);
    EXPECT_TRUE(backup->isChecked());
    backup->click();
    EXPECT_FALSE(C().LigadaNaEmpresa("BACKUP"));
    // The two rows are the silence stored for OUTRA by the close box and the switch stored for
    // BACKUP by its check box.
    EXPECT_EQ(Config().size(), 2);
    // Detaches the notification windows while `dono` and `barra` still exist; both are locals
    // destroyed when the test returns.
    TNotificacaoUI::Encerrar();
}

TEST_F(CentralNoBanco, ToastsEntramUmPorVezESaemNaHora) {
    QWidget dono;
    dono.resize(900, 600);
    QWidget barra(&dono);
    barra.resize(900, 56);
    TNotificacaoUI::Instalar(&dono, &barra);
    for (int i = 0; i < 6; ++i) C().Publicar(QString("INFO_%1").arg(i), N::nvInfo, "t", "d", "", "", false);
    C().Publicar("CRITICO", N::nvCritico, "c", "d", "", "", false);
    TTickerToasts* ticker = TNotificacaoUI::Ticker();
    ticker->Entrar();
    EXPECT_EQ(ticker->NaFila(), 4);   // only the first four of seven
    ticker->Passo();
    ASSERT_EQ(ticker->Toasts().size(), 1);   // the first enters at once
    // The critical one was published last, yet it enters first.
    EXPECT_EQ(ticker->Toasts()[0]->Card()->Notif()->Id, "CRITICO");
    // One step stands for 15 ms, so 36 steps make 540 and the next one 555; the second toast is
    // due between the two. Entry is driven by the calls to Passo, with no real waiting.
    for (int i = 0; i < 36; ++i) ticker->Passo();   // 540 ms
    EXPECT_EQ(ticker->Toasts().size(), 1);
    ticker->Passo();   // 555 ms: the second
    EXPECT_EQ(ticker->Toasts().size(), 2);
    // The toasts do not expire during these steps, because their stay is measured on Relogio,
    // which is frozen until it is advanced below.
    for (int i = 0; i < 200; ++i) ticker->Passo();
    ASSERT_EQ(ticker->Toasts().size(), 4);
    EXPECT_EQ(ticker->NaFila(), 0);
    // Settled: the newest on top, 10 pixels between them, at the right of the window.
    const QPoint ancora = dono.mapToGlobal(QPoint(0, 0));
    const auto& t = ticker->Toasts();
    // The position is in screen coordinates, hence the anchor taken with mapToGlobal. The last
    // toast to enter has the highest index and the topmost place, and the earlier ones are pushed
    // down below it.
    EXPECT_EQ(t[3]->pos(), QPoint(ancora.x() + 900 - 428, ancora.y() + 96));
    EXPECT_EQ(t[2]->y(), t[3]->y() + t[3]->height() + 10);
    EXPECT_EQ(t[3]->Alfa(), 255);
    // 14 s later the information toasts leave; the critical one stays.
    Relogio::Avancar(14'000);
    for (int i = 0; i < 100; ++i) ticker->Passo();
    ASSERT_EQ(ticker->Toasts().size(), 1);
    EXPECT_EQ(ticker->Toasts()[0]->Card()->Notif()->Id, "CRITICO");
    // The mouse passing over it makes it leave 6 s later.
    ticker->Toasts()[0]->DefinirMouseDentro(true);
    ticker->Toasts()[0]->DefinirMouseDentro(false);
    Relogio::Avancar(5'000);
    ticker->Passo();
    EXPECT_FALSE(ticker->Toasts()[0]->Saindo());
    Relogio::Avancar(1'000);
    // The clock is now 6000 ms past the mouse leaving, which starts the exit; the steps then play
    // it to its end. At 5000 ms the toast was still staying.
    for (int i = 0; i < 100; ++i) ticker->Passo();
    EXPECT_TRUE(ticker->Toasts().isEmpty());
    EXPECT_FALSE(ticker->Ativo());
    // Highlighting shows a toast now; removing its key from the list makes it leave.
    TNotificacaoUI::Destacar("info_1");
    ASSERT_EQ(ticker->Toasts().size(), 1);
    // INFO_1 was still in the list although its toast may be long gone: a toast leaving does not
    // remove the notification. Remover changes the list, and the ticker notices at its next step.
    C().Remover("INFO_1");
    ticker->Passo();
    // A leaving toast stays in Toasts() until its exit is finished, so it can still be asked here.
    EXPECT_TRUE(ticker->Toasts()[0]->Saindo());
    TNotificacaoUI::Encerrar();
}

// Open orders of this company whose delivery date has passed; finished ones,
// those due today or without a date and another company's stay out.
TEST_F(CentralNoBanco, OSComPrazoEstouradoDaEmpresaAtual) {
    // Orders 1 and 2 are the two that count for company 1, and order 6 the one for company 2.
    // `previsao` holds an SQL expression that goes into the insert unquoted, so that current_date
    // - 1 is computed and null stays null.
    const struct {
        int codigo, empresa;
        const char* situacao;
        const char* previsao;
    } ordens[] = {{1, 1, "A", "current_date - 1"}, {2, 1, "O", "current_date - 10"}, {3, 1, "F", "current_date - 1"},
                  {4, 1, "A", "current_date"},     {5, 1, "A", "null"},              {6, 2, "A", "current_date - 2"}};
    for (const auto& o : ordens)
        Sql(QStringLiteral("insert into OS_MASTER (CODIGO, FK_EMPRESA, SITUACAO, DATA_EMISSAO, TOTAL_GERAL, PREVISAO_ENTREGA) "
                           "values (%1, %2, '%3', current_date - 20, 10, %4)")
                .arg(o.codigo)
                .arg(o.empresa)
                .arg(QLatin1String(o.situacao), QLatin1String(o.previsao)));
    C().Avaliar();
    const TNotificacao* n = Achar("OS_ATRASADA");
    ASSERT_NE(n, nullptr) << Ids().join(",").toStdString();
    EXPECT_EQ(n->Titulo, "2 O.S. com prazo estourado");
    EXPECT_EQ(n->AcaoMenu, "MnServicos");
    m_empresa = 2;
    C().Avaliar();
    ASSERT_NE(Achar("OS_ATRASADA"), nullptr);
    EXPECT_EQ(Achar("OS_ATRASADA")->Titulo, "1 O.S. com prazo estourado");
    Sql("update OS_MASTER set SITUACAO = 'F' where CODIGO = 6");
    C().Avaliar();
    EXPECT_EQ(Achar("OS_ATRASADA"), nullptr);
}

TEST_F(CentralNoBanco, RecorrenciaDeOSNaoRodaNaCopiaLocal) {
    int chamadas = 0;
    TResultadoRecorrencia resultado{true, 2, {}};
    bool naCopia = false;
    Fontes([&](TFontesNotificacoes& f) {
        // The sources refer to the locals, so changing `resultado` or `naCopia` between
        // evaluations changes what the centre gets without installing them again.
        f.gerarOSRecorrentes = [&] { ++chamadas; return resultado; };
        f.naCopiaLocal = [&] { return naCopia; };
    });
    C().Avaliar();
    ASSERT_NE(Achar("OS_RECORRENCIA"), nullptr);
    EXPECT_EQ(Achar("OS_RECORRENCIA")->Titulo, "2 O.S. gerada(s) por recorrência");
    EXPECT_EQ(Achar("OS_RECORRENCIA")->Nivel, N::nvSucesso);
    resultado = {false, 0, QString(300, QChar('x'))};
    C().Avaliar();
    // The failure text of 300 characters is cut to 220 in the detail.
    EXPECT_EQ(Achar("OS_RECORRENCIA")->Detalhe.size(), 220);
    EXPECT_EQ(Achar("OS_RECORRENCIA")->Nivel, N::nvAviso);
    naCopia = true;
    C().Avaliar();
    EXPECT_EQ(Achar("OS_RECORRENCIA"), nullptr);
    // The first two evaluations made one call each; on the local copy the generator was not called
    // at all, rather than called and its result hidden.
    EXPECT_EQ(chamadas, 2);
}

// A subsystem's notification comes through the shell's registry: listed in
// the catalogue, published at each evaluation, and one that fails is logged
// while the others are still evaluated.
TEST_F(CentralNoBanco, NotificacaoDoRegistroEntraNoCatalogoENaAvaliacao) {
    TRegistroShell registro;
    // Registered before TESTE_SUB, so the later source appearing in the list shows that the
    // exception did not end the evaluation.
    registro.Notificacao("TESTE_FALHA", "Fonte que falha", [](TCentralNotificacoes&) { throw std::runtime_error("fonte quebrada"); });
    registro.Notificacao("TESTE_SUB", "Aviso do subsistema de teste", [](TCentralNotificacoes& c) {
        c.Publicar("TESTE_SUB", N::nvAviso, "Do subsistema", "detalhe", "Abrir", "MnUsuarios", false);
    });
    // Keys are compared without regard to case, and a repeated one is refused at registration.
    EXPECT_THROW(registro.Notificacao("teste_sub", "de novo", [](TCentralNotificacoes&) {}), std::logic_error);
    registro.InstalarNotificacoes();
    bool noCatalogo = false;
    for (const TItemCatalogo& i : TCentralNotificacoes::Catalogo()) noCatalogo |= i.Id == "TESTE_SUB" && i.Descricao == "Aviso do subsistema de teste";
    EXPECT_TRUE(noCatalogo);
    C().Avaliar();
    EXPECT_TRUE(Ids().contains("TESTE_SUB")) << Ids().join(",").toStdString();
    EXPECT_FALSE(LinhasDoLog("Notificacoes").filter("fonte TESTE_FALHA").isEmpty());
    // The installed sources are static, and TearDown does not call RemoverFonte. Left behind, they
    // could still be in the catalogue when the window test expects 24 boxes.
    TCentralNotificacoes::RemoverFonte("TESTE_SUB");
    TCentralNotificacoes::RemoverFonte("TESTE_FALHA");
    C().Avaliar();
    EXPECT_FALSE(Ids().contains("TESTE_SUB"));
}
