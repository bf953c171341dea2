// The "NFS-e Emitidas" console opened from its menu item on a note billed
// through the simulated national issuer: the list and its counters, F6
// consulting the note, F4 asking a reason of 15 characters before it cancels
// the note at the issuer and marks it, a link opened only when it is http or https.
#include "core/data/ItensMenu.h"
#include "core/dialogs/Dialogo.h"
#include "services/nfse/ConsoleNFSe.h"
#include "services/nfse/LojaNFSeNacional.h"
#include "services/telas/RegistroServicos.h"
#include "services/telas/nfse/FrmConsNFSe.h"
#include "ui/grid/Grade.h"
#include "ui/shell/RegistroShell.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QTest>

namespace {
// The text of a PDF as pdftotext reads it.
QString TextoDoPdf(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class TelaConsNFSe : public LojaNFSeNacional {
protected:
    void SetUp() override {
        LojaNFSeNacional::SetUp();
        Servico(1, "7.02");
        ASSERT_TRUE(Faturar().Sucesso);
        Sql(QStringLiteral("update or insert into VENDAS_PARAMETROS (EMPRESA, PATH_PDF_NFSE) values (1, '%1') matching (EMPRESA)")
                .arg(certificados.filePath(QStringLiteral("pdf"))));
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" / ") + p.mensagem;
            if (p.forma == TPedidoDialogo::Forma::Texto) return TRespostaDialogo{1, respostas.isEmpty() ? QString() : respostas.takeFirst()};
            const qsizetype sim = p.botoes.indexOf(QStringLiteral("Sim"));
            return TRespostaDialogo{sim >= 0 ? int(sim) : 0, {}};
        });
        RegistrarTelasServicos(registro);
    }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        LojaNFSeNacional::TearDown();
    }
    std::unique_ptr<TfrmConsNFSe> Abrir() {
        const TTelaRegistrada* t = registro.Achar(ItemMenu::MnNFSeEmitidas);
        EXPECT_NE(t, nullptr);
        std::unique_ptr<TfrmConsNFSe> f(qobject_cast<TfrmConsNFSe*>(t->fabrica(TContextoTela{*dados, ItemMenu::MnNFSeEmitidas, nullptr})));
        f->resize(1366, 700);
        f->show();
        return f;
    }
    TRegistroShell registro;
    QStringList dialogos, respostas;
};
}  // namespace

TEST_F(TelaConsNFSe, ListaConsultaECancelaComJustificativa) {
    auto f = Abrir();
    ASSERT_EQ(f->grade->model()->rowCount(), 1);
    EXPECT_EQ(f->grade->model()->index(0, 2).data().toString(), "AUTORIZADA");
    EXPECT_EQ(f->grade->Coluna(2)->Titulo(), QString::fromUtf8("Situação"));
    EXPECT_EQ(f->lbAutorizadas->text(), "1 AUTORIZADAS");
    EXPECT_TRUE(f->lbRodape->text().startsWith(QStringLiteral("1 NFS-e no período   AUTORIZADAS R$ 100,00")))
        << f->lbRodape->text().toStdString();
    QTest::keyClick(f.get(), Qt::Key_F6);
    EXPECT_EQ(dialogos.value(0).toStdString(),
              "NFS-e atualizada / A nota foi atualizada com o XML oficial da prefeitura.\r\nNota sincronizada com o ambiente nacional.");
    // A reason shorter than 15 characters is not sent.
    dialogos.clear();
    respostas = {QStringLiteral("curto demais")};
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_EQ(Registros(), "2|1");
    EXPECT_TRUE(sim->Notas().value(0).cancelamento.isEmpty());
    dialogos.clear();
    respostas = {QStringLiteral("servico lancado em duplicidade")};
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_EQ(dialogos.value(1).toStdString(), "Cancelar NFS-e / Confirma o CANCELAMENTO da NFS-e 1 junto a prefeitura?");
    EXPECT_EQ(dialogos.value(2).toStdString(), "Pronto / NFS-e cancelada com sucesso.");
    EXPECT_EQ(Texto("select SITUACAO || '|' || MOTIVO from NFSE_MASTER").toStdString(), "3|CANCELADA: servico lancado em duplicidade");
    EXPECT_EQ(sim->Notas().value(0).cancelamento, QStringLiteral("101101"));
    EXPECT_EQ(f->grade->model()->index(0, 2).data().toString(), "CANCELADA");
    // F9 writes the DANFSE with the cancelled band and opens it.
    QString aberto;
    AbrirArquivoDoConsole() = [&](const QString& pdf) { aberto = pdf; };
    QTest::keyClick(f.get(), Qt::Key_F9);
    AbrirArquivoDoConsole() = {};
    EXPECT_TRUE(aberto.endsWith(QStringLiteral("/DANFSE_") + Texto("select CODIGO from NFSE_MASTER") + QStringLiteral(".pdf")))
        << aberto.toStdString();
    EXPECT_GT(QFileInfo(aberto).size(), 1000);
    const QString texto = TextoDoPdf(aberto);
    for (const char* trecho : {"Valor Líquido", "R$ 100,00", "CANCELADA", "MARIA", "servico lancado em duplicidade"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(trecho))) << trecho << " | " << texto.toStdString();
    QDir().mkpath(QStringLiteral(ARERAV_ARTEFATOS_DIR "/nfse"));
    QFile::remove(QStringLiteral(ARERAV_ARTEFATOS_DIR "/nfse/DANFSE_cancelada.pdf"));
    QFile::copy(aberto, QStringLiteral(ARERAV_ARTEFATOS_DIR "/nfse/DANFSE_cancelada.pdf"));
    // A cancelled note is not cancelled again.
    dialogos.clear();
    QTest::keyClick(f.get(), Qt::Key_F4);
    EXPECT_EQ(dialogos.value(0).toStdString(), "Atenção / Somente NFS-e AUTORIZADA pode ser cancelada.");
}

TEST(LinkDaNFSe, SoHttpOuHttps) {
    const struct {
        const char* link;
        bool abre;
    } casos[] = {{"https://www.nfse.gov.br/ConsultaPublica/?tpc=1&chave=1", true}, {"http://prefeitura.test/nota?x=1", true},
                 {"file:///etc/passwd", false}, {"javascript:alert(1)", false}, {"", false}, {"www.sem-esquema.test", false},
                 {"https:///sem-host", false}};
    for (const auto& c : casos) EXPECT_EQ(ConsoleNFSe::LinkAbrivel(QLatin1String(c.link)), c.abre) << c.link;
}
