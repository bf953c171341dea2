// The national CFOP table a database carries: a new one lists the codes a shop
// uses every day as active and the rest inactive; a shop that already has its
// own codes keeps them as they are and gets only the missing ones, inactive.
#include "platform/db/Consulta.h"
#include "platform/db/Script.h"
#include "schema/migrations/frmExecute.h"
#include "support/Ambiente.h"
#include "support/BancoMigrado.h"

#include <gtest/gtest.h>

namespace {
const QString kBloco = QStringLiteral("20261228_07_60_01_cfop_nacional");

QString Texto(TConexao& c, const QString& sql) {
    TConsulta q(c, sql);
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
}

int Contar(TConexao& c, const QString& sql) { return Texto(c, sql).toInt(); }

// One code as the pickers read it: description, type, operation, stock, active, without payment.
QString Linha(TConexao& c, int codigo) {
    return Texto(c, QStringLiteral("select DESCRICAO || '|' || TIPO || OPERACAO || MOV_ES || ATIVO || NAO_ONEROSA || "
                                   "IND_EXC_IBSCBS from CFOP where CODIGO = %1")
                        .arg(codigo));
}

class TabelaNacionalCFOP : public TesteComPasta {};
}  // namespace

TEST_F(TabelaNacionalCFOP, BancoNovoTrazOsCodigosDoDiaAtivosEOsOutrosInativos) {
    TBancoMigrado banco;
    auto c = banco.Conectar();
    EXPECT_GT(Contar(*c, "select count(*) from CFOP"), 500);
    const struct {
        int codigo;
        const char* esperado;
    } casos[] = {
        {5102, "Venda de mercadoria adquirida ou recebida de terceiros|SISSNN"},
        {5405, "Venda de mercadoria de terceiros sujeita ao regime de substituição tributária, na condição de "
               "contribuinte substituído|SISSNN"},
        {6102, "Venda de mercadoria adquirida ou recebida de terceiros|SESSNN"},
        {1202, "Devolução de venda de mercadoria adquirida ou recebida de terceiros|EISSNN"},
        {2202, "Devolução de venda de mercadoria adquirida ou recebida de terceiros|EESSNN"},
        {1411, "Devolução de venda de mercadoria adquirida ou recebida de terceiros em operação com mercadoria "
               "sujeita ao regime de substituição tributária|EISSNN"},
        {5929, "Lançamento efetuado em decorrência de emissão de documento fiscal relativo a operação também "
               "registrada em equipamento emissor de cupom fiscal|SINSNN"},
        {1910, "Entrada de bonificação, doação ou brinde|EISSSN"},
        // Codes a shop seldom uses come switched off.
        {5551, "Venda de bem do ativo imobilizado|SINNNN"},
        {7101, "Venda de produção do estabelecimento|SESNNN"},
        {3102, "Compra para comercialização|EESNNN"},
    };
    for (const auto& k : casos) EXPECT_EQ(Linha(*c, k.codigo).toStdString(), k.esperado) << k.codigo;
    // Codes that exist only on one side of the state line.
    EXPECT_EQ(Linha(*c, 6405), QString());
    EXPECT_EQ(Linha(*c, 5108), QString());
    // Every code has four digits whose first one says its type and operation.
    EXPECT_EQ(Contar(*c, "select count(*) from CFOP where CODIGO < 1000 or CODIGO > 7999 or "
                         "TIPO <> iif(CODIGO < 5000, 'E', 'S') or "
                         "OPERACAO <> iif(CODIGO between 1000 and 1999 or CODIGO between 5000 and 5999, 'I', 'E') or "
                         "char_length(trim(DESCRICAO)) = 0"),
              0);
}

// An existing shop: its own rows (a description it edited, a code it switched
// off) are kept as they are; the codes it lacks come in switched off.
TEST_F(TabelaNacionalCFOP, LojaQueJaTemCFOPGuardaOsSeusERecebeOsQueFaltamInativos) {
    TBancoMigrado banco;
    auto c = banco.Conectar();
    ExecutarScript(*c, QStringLiteral("delete from CFOP;\n"
                       "insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS) "
                       "values (5102, 'VENDA NO BALCAO', 'S', 'I', 'S', 'S', 'N', 'N');\n"
                       "insert into CFOP (CODIGO, DESCRICAO, TIPO, OPERACAO, MOV_ES, ATIVO, NAO_ONEROSA, IND_EXC_IBSCBS) "
                       "values (5405, 'REVENDA ST', 'S', 'I', 'S', 'N', 'N', 'N');\n"
                       "delete from SCHEMA_MIGRACAO where ID = '") + kBloco + "';");
    {
        TAmbienteMigracao amb(*c);
        amb.Computador = QStringLiteral("CAIXA01");
        TObservadorMigracao obs;
        amb.Observador = &obs;
        TfrmExecute passagem(amb);
        EXPECT_EQ(passagem.Erros(), 0);
    }
    EXPECT_EQ(Texto(*c, QStringLiteral("select SITUACAO from SCHEMA_MIGRACAO where ID = '") + kBloco + "'"), "O");
    EXPECT_EQ(Linha(*c, 5102), "VENDA NO BALCAO|SISSNN");
    EXPECT_EQ(Linha(*c, 5405), "REVENDA ST|SISNNN");
    EXPECT_GT(Contar(*c, "select count(*) from CFOP"), 500);
    // Nothing the shop did not have shows up in its pickers.
    EXPECT_EQ(Texto(*c, "select list(CODIGO) from CFOP where ATIVO = 'S'"), "5102");
    EXPECT_EQ(Linha(*c, 1202), QString::fromUtf8("Devolução de venda de mercadoria adquirida ou recebida de terceiros|EISNNN"));
}
