// The order's HTML page: typed markup shown as text, the quote's heading and
// validity, the technicians' hours, and the file it is saved in.
#include "services/OSDeTeste.h"
#include "services/os/DocumentoOS.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
class DocumentoOS : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        OS(1);
        Sql(QStringLiteral("update OS_MASTER set DATA_EMISSAO = '2026-05-10', DESCRICAO = 'TELA <b>QUEBRADA</b> & CIA', "
                           "TOTAL_GERAL = 100, TOTAL_SERVICOS = 100 where CODIGO = 1"));
        Item(1, 1, "S", 0, "1.5", "100", 60);
    }
    QString Pagina(QString& msg) { return MontarDocumentoOS(*dados, 1, QDateTime(QDate(2026, 5, 11), QTime(9, 5)), msg); }
};

TEST_F(DocumentoOS, TextoDoBancoEscapadoEHorasDosTecnicos) {
    Sql(QStringLiteral("insert into OS_TECNICO (CODIGO, FK_OS, FK_PESSOA, HORAS) values (1, 1, 60, 1.5)"));
    Sql(QStringLiteral("insert into OS_TECNICO (CODIGO, FK_OS, FK_PESSOA, HORAS) values (2, 1, 61, 0)"));
    QString msg;
    const QString h = Pagina(msg);
    EXPECT_TRUE(h.contains(QStringLiteral("TELA &lt;b&gt;QUEBRADA&lt;/b&gt; &amp; CIA")));
    EXPECT_FALSE(h.contains(QStringLiteral("<b>QUEBRADA")));
    EXPECT_TRUE(h.contains(QStringLiteral("TECNICO X (01:30 h); TECNICO Y")));
    EXPECT_TRUE(h.contains(QStringLiteral("ORDEM DE SERVI&Ccedil;O")));
    EXPECT_TRUE(h.contains(QStringLiteral("<td data-l=\"Qtd\">1,5</td>")));
    EXPECT_TRUE(h.contains(QStringLiteral("<h3>Pagamentos</h3>")));
    EXPECT_TRUE(h.contains(QStringLiteral("Emitido em 11/05/2026 09:05")));
}

TEST_F(DocumentoOS, OrcamentoSemTipoTemValidadeDoTipoUmESemPagamentos) {
    Sql(QStringLiteral("update OS_MASTER set SITUACAO = 'O', FK_OS_TIPO = null where CODIGO = 1"));
    Sql(QStringLiteral("update OS_TIPO set VALIDADE_ORCAMENTO_DIAS = 15 where CODIGO = 1"));
    QString msg;
    const QString h = Pagina(msg);
    EXPECT_TRUE(h.contains(QStringLiteral("<h1>OR&Ccedil;AMENTO</h1>")));
    EXPECT_TRUE(h.contains(QStringLiteral("<span>Validade do orcamento</span><b>25/05/2026</b>")));
    EXPECT_FALSE(h.contains(QStringLiteral("<h3>Pagamentos</h3>")));
}

TEST_F(DocumentoOS, GravadoComNomeEDataESemItensNada) {
    QString msg;
    const QString arquivo = GravarDocumentoOS(*dados, 1, msg);
    ASSERT_FALSE(arquivo.isEmpty()) << msg.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^OS_1_\\d{8}_\\d{6}\\.html$")).match(QFileInfo(arquivo).fileName()).hasMatch());
    QFile f(arquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(3) == QByteArray("\xEF\xBB\xBF"));
    OS(2);
    EXPECT_TRUE(GravarDocumentoOS(*dados, 2, msg).isEmpty());
    EXPECT_EQ(msg, "A OS nao tem itens para imprimir!");
}
}  // namespace
