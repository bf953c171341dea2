// What the MDF-e editor and its complements write: saving with what is
// still missing for transmission, the number in use, bad input refused
// with nothing written, documents and totals, a key added twice, and the
// payment's single bank row.
#include "LojaMDFe.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/fiscal/ChaveAcesso.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "fiscal/transport/mdfe/EditorMDFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Transacao.h"

#include <QThread>
#include <thread>

namespace {
class EditorMDFeTeste : public LojaMDFe {
protected:
    static Decimal Dec(const char* t) { return *Decimal::Ler(QString::fromLatin1(t)); }
    QString Erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const Excecao& e) {
            return e.Mensagem();
        }
        return {};
    }
};
}  // namespace

TEST_F(EditorMDFeTeste, GravarSemDocumentosGuardaEAvisaOQueFalta) {
    Sql("delete from MDFE_DETALHE");
    TCabecalhoMDFe m = EditorMDFe::Ler(*con, 1);
    m.Produto = QStringLiteral("BOBINAS DE PAPEL");
    m.Placa = QStringLiteral("abc1d23");
    EXPECT_EQ(EditorMDFe::Gravar(*con, m), "Informe os itens da NF-e");
    EXPECT_EQ(Valor("select PRODUTO_PREDOMINANTE || '|' || PLACA from MDFE_MASTER where CODIGO = 1"), "BOBINAS DE PAPEL|ABC1D23");
    EditorMDFe::AdicionarDocumento(*con, 1, ChaveNFe(1001), 1, Dec("1200.50"), Dec("300"));
    EXPECT_EQ(EditorMDFe::Gravar(*con, EditorMDFe::Ler(*con, 1)), "");
}

TEST_F(EditorMDFeTeste, NumeroUsadoEmOutraSerieRecusadoSemGravar) {
    Sql("insert into MDFE_MASTER (CODIGO, FK_EMPRESA, SERIE, NUMERO_MDFE, SITUACAO, FK_TRANSPORTADOR, UF_FIM, ID_MUNICIPIO, QTD_CTE, "
        "VALOR_CARGA) values (2, 1, 9, 30, 'T', 0, 'RS', '0', 1, 0)");
    TCabecalhoMDFe m = EditorMDFe::Ler(*con, 1);
    m.Numero = 30;
    m.Produto = QStringLiteral("OUTRO");
    EXPECT_EQ(Erro([&] { EditorMDFe::Gravar(*con, m); }), "Já existe MDFe com esta numeração!");
    EXPECT_EQ(Valor("select NUMERO_MDFE || '|' || PRODUTO_PREDOMINANTE from MDFE_MASTER where CODIGO = 1"), "8|PAPELAO E BOBINAS");
}

TEST_F(EditorMDFeTeste, EntradaRuimRecusadaSemGravarNada) {
    const TCabecalhoMDFe base = EditorMDFe::Ler(*con, 1);
    const std::vector<std::function<void(TCabecalhoMDFe&)>> casos = {
        [](TCabecalhoMDFe& m) { m.ValorCarga = *Decimal::Ler("-1"); },
        [](TCabecalhoMDFe& m) { m.ValorCarga = *Decimal::Ler("99999999999999"); },
        [](TCabecalhoMDFe& m) { m.UFFim = QStringLiteral("XX"); },
        [](TCabecalhoMDFe& m) { m.Ncm = QStringLiteral("4802٥٥٠٠"); },   // non-ASCII digits
        [](TCabecalhoMDFe& m) { m.Ncm = QStringLiteral("123"); },
        [](TCabecalhoMDFe& m) { m.Produto = QString(101, 'A'); },
        [](TCabecalhoMDFe& m) { m.TipoMDFe = QStringLiteral("XYZ"); },
        [](TCabecalhoMDFe& m) { m.Numero = 0; },
        [](TCabecalhoMDFe& m) { m.UnidadeCarga = 9; },
        [](TCabecalhoMDFe& m) { m.TipoCarga = 11; },
        [](TCabecalhoMDFe& m) { m.InfAdFisco = QString(2001, 'F'); },
        [](TCabecalhoMDFe& m) { m.InfCpl = QString(5001, 'C'); },
        [](TCabecalhoMDFe& m) { m.CodAgPg = QString(17, '1'); },
        [](TCabecalhoMDFe& m) { m.CategCombVeic = 13; },
        [](TCabecalhoMDFe& m) { m.RespVP = 2; },
        [](TCabecalhoMDFe& m) { m.DhIniViagem = QDateTime(QDate(1900, 1, 1), QTime(8, 0)); },
    };
    for (size_t i = 0; i < casos.size(); ++i) {
        TCabecalhoMDFe m = base;
        m.Produto = QStringLiteral("MUDADO");
        casos[i](m);
        EXPECT_FALSE(Erro([&] { EditorMDFe::Gravar(*con, m); }).isEmpty()) << i;
    }
    EXPECT_EQ(Valor("select PRODUTO_PREDOMINANTE from MDFE_MASTER where CODIGO = 1"), "PAPELAO E BOBINAS");
    Sql("update MDFE_MASTER set SITUACAO = 'T' where CODIGO = 1");
    EXPECT_EQ(Erro([&] { EditorMDFe::Gravar(*con, base); }), "Só um MDF-e ABERTO pode ser alterado.");
}

TEST_F(EditorMDFeTeste, DocumentosSomamOsTotaisEChaveRepetidaRecusada) {
    Sql("delete from MDFE_DETALHE");
    EditorMDFe::AdicionarDocumento(*con, 1, ChaveNFe(1001), 1, Dec("1000"), Dec("2"));
    EditorMDFe::AdicionarDocumento(*con, 1, ChaveNFe(1002), 1, Dec("500.25"), Dec("1898"));
    EXPECT_EQ(Erro([&] { EditorMDFe::AdicionarDocumento(*con, 1, ChaveNFe(1001), 1, Dec("1"), Dec("1")); }),
              "Esta chave já está no manifesto.");
    EXPECT_FALSE(Erro([&] { EditorMDFe::AdicionarDocumento(*con, 1, ChaveNFe(1003).left(43) + "0", 1, Dec("1"), Dec("1")); }).isEmpty());
    EXPECT_FALSE(Erro([&] { EditorMDFe::AdicionarDocumento(*con, 1, ChaveNFe(1004), 1, Dec("-1"), Dec("1")); }).isEmpty());
    EXPECT_EQ(Valor("select QTD_CTE || '|' || VALOR_CARGA || '|' || QTD_CARGA from MDFE_MASTER where CODIGO = 1"), "2|1500.25|1900.000");
    EditorMDFe::RemoverDocumento(*con, 1, EditorMDFe::Documentos(*con, 1).front().Codigo);
    EXPECT_EQ(Valor("select QTD_CTE || '|' || VALOR_CARGA from MDFE_MASTER where CODIGO = 1"), "1|500.25");
    EditorMDFe::AdicionarPercurso(*con, 1, " sc");
    EditorMDFe::AdicionarPercurso(*con, 1, "PR");
    EXPECT_FALSE(Erro([&] { EditorMDFe::AdicionarPercurso(*con, 1, "ZZ"); }).isEmpty());
    EditorMDFe::RemoverPercurso(*con, 1, 0);
    EXPECT_EQ(EditorMDFe::Percurso(*con, 1), QStringList{"PR"});
}

TEST_F(EditorMDFeTeste, PagamentoTemUmSoRegistroBancarioESaiComSeusComponentes) {
    EditorMDFe::TPagamentoMDFe p;
    p.Nome = QStringLiteral("JOAO DA SILVA");
    p.CpfCnpj = QStringLiteral("529.982.247-25");
    p.ValorContrato = Dec("1500");
    p.Componentes = {{3, Dec("1400"), "FRETE"}, {4, Dec("100"), "CARGA"}};
    const int pagto = EditorMDFe::AdicionarPagamento(*con, 1, p);
    EditorMDFe::AdicionarBanco(*con, pagto, "001", "1234", {});
    EXPECT_EQ(Erro([&] { EditorMDFe::AdicionarBanco(*con, pagto, "237", "99", {}); }), "Ja existe registro bancario para este pagamento.");
    EditorMDFe::TPagamentoMDFe ruim = p;
    ruim.Componentes = {{7, Dec("1"), "X"}};
    EXPECT_FALSE(Erro([&] { EditorMDFe::AdicionarPagamento(*con, 1, ruim); }).isEmpty());
    EXPECT_EQ(Valor("select count(*) from MDFE_PAGTO"), "1");
    EditorMDFe::AdicionarCIOT(*con, 1, "123456789012", "529.982.247-25");
    EXPECT_FALSE(Erro([&] { EditorMDFe::AdicionarCIOT(*con, 1, "12345", "52998224725"); }).isEmpty());
    EditorMDFe::AdicionarLacre(*con, 1, "L-1");
    const TMDFeMontado m = MontarMDFe(*con, 1);
    TDocXml doc = LerXmlSeguro(AssinarMDFe(m.Xml, *certificado, NotasDeTeste::PastaEsquemas()));
    EXPECT_EQ(ContarXml(BuscarXml(RaizXml(doc.get()), "infPag"), "Comp"), 2);
    EXPECT_EQ(TextoDe(BuscarXml(RaizXml(doc.get()), "infBanc"), "codBanco"), "001");
    EditorMDFe::RemoverPagamento(*con, pagto);
    EXPECT_EQ(Valor("select (select count(*) from MDFE_PAGTO) + (select count(*) from MDFE_PAGTO_COMP) + "
                    "(select count(*) from MDFE_PAGTO_BANCO) from RDB$DATABASE"), "0");
}

// Another computer adds the same payment's bank while this one checks: only one row enters.
TEST_F(EditorMDFeTeste, DoisComputadoresNoMesmoPagamentoSoUmRegistroBancario) {
    EditorMDFe::TPagamentoMDFe p;
    p.Nome = QStringLiteral("JOAO DA SILVA");
    p.CpfCnpj = QStringLiteral("529.982.247-25");
    p.ValorContrato = Dec("1500");
    p.Componentes = {{3, Dec("1500"), "FRETE"}};
    const int pagto = EditorMDFe::AdicionarPagamento(*con, 1, p);
    std::unique_ptr<TConexao> outro = banco.Conectar();
    TTransacao tr(*outro);
    tr.Iniciar();
    TConsulta i(*outro, QStringLiteral("insert into MDFE_PAGTO_BANCO (CODIGO, FK_MDFE_PAGTO, COD_BANCO, COD_AGENCIA) values "
                                       "(GEN_ID(GEN_MDFE_PAGTO_BANCO, 1), %1, '341', '0001')").arg(pagto), &tr);
    i.Executar();
    // Not yet committed: this computer's check sees no bank row.
    std::thread confirma([&] {
        QThread::msleep(700);
        tr.Commit();
    });
    const QString erro = Erro([&] { EditorMDFe::AdicionarBanco(*con, pagto, "001", "1234", {}); });
    confirma.join();
    EXPECT_EQ(erro, "Ja existe registro bancario para este pagamento.");
    EXPECT_EQ(Valor(QStringLiteral("select count(*) || '|' || min(COD_BANCO) from MDFE_PAGTO_BANCO where FK_MDFE_PAGTO = %1").arg(pagto)),
              "1|341");
}

TEST_F(EditorMDFeTeste, ValePedagioLotacaoListadosERemovidos) {
    EXPECT_EQ(Erro([&] { EditorMDFe::AdicionarValePedagio(*con, 1, "123", {}, "C1", Dec("50")); }),
              QString::fromUtf8("Informe o CNPJ (14 dígitos) da fornecedora do vale-pedágio."));
    EXPECT_FALSE(Erro([&] { EditorMDFe::AdicionarValePedagio(*con, 1, "61.198.164/0001-60", {}, "C1", Dec("-5")); }).isEmpty());
    EXPECT_FALSE(Erro([&] { EditorMDFe::DefinirLotacao(*con, 1, "9501", "95010000"); }).isEmpty());
    EditorMDFe::AdicionarValePedagio(*con, 1, "61.198.164/0001-60", "529.982.247-25", "C1", Dec("50"));
    EditorMDFe::DefinirLotacao(*con, 1, "90010-000", "95010000");
    EditorMDFe::DefinirLotacao(*con, 1, "90010-001", "95010000");   // one per manifest: replaced
    EditorMDFe::AdicionarLacre(*con, 1, "L-77");
    std::vector<EditorMDFe::TComplementoMDFe> k = EditorMDFe::Complementos(*con, 1);
    QStringList textos;
    for (const auto& c : k) textos << c.Texto;
    EXPECT_EQ(textos, (QStringList{"Lacre L-77", QString::fromUtf8("Vale-pedágio 61198164000160 - R$ 50.00"),
                                   QString::fromUtf8("Lotação: CEP 90010001 a 95010000")}));
    // The manifest carries them.
    const QString xml = QString::fromUtf8(Montar().Xml);
    EXPECT_TRUE(xml.contains("<CNPJForn>61198164000160</CNPJForn>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<CEP>90010001</CEP>"));
    for (const auto& c : k) EditorMDFe::RemoverComplemento(*con, 1, c);
    EXPECT_TRUE(EditorMDFe::Complementos(*con, 1).empty());
    // A transmitted manifest keeps its complements.
    EditorMDFe::AdicionarLacre(*con, 1, "L-78");
    Sql("update MDFE_MASTER set SITUACAO = 'T' where CODIGO = 1");
    EXPECT_FALSE(Erro([&] { EditorMDFe::RemoverComplemento(*con, 1, EditorMDFe::Complementos(*con, 1).front()); }).isEmpty());
    EXPECT_EQ(EditorMDFe::Complementos(*con, 1).size(), 1u);
}

// Insurers and their endorsements: refusals in Portuguese with nothing
// written, the insured value from the cargo, the manifest's seg groups, an
// insurer removed with its endorsements, and the window that types them.
TEST_F(EditorMDFeTeste, SeguradorasEAverbacoesNoManifesto) {
    const struct {
        const char *responsavel, *cnpj, *nome, *apolice;
    } recusados[] = {{"Outro", "61.198.164/0001-60", "SEGURADORA X", "AP-1"},
                     {"Emitente", "61198164", "SEGURADORA X", "AP-1"},
                     {"Emitente", "61.198.164/0001-60", "  ", "AP-1"},
                     {"Emitente", "61.198.164/0001-60", "SEGURADORA COM UM NOME LONGO DEMAIS", "AP-1"},
                     {"Emitente", "61.198.164/0001-60", "SEGURADORA X", "APOLICE-COM-MAIS-DE-20"}};
    for (const auto& r : recusados)
        EXPECT_FALSE(Erro([&] { EditorMDFe::AdicionarSeguradora(*con, 1, r.responsavel, r.cnpj, r.nome, r.apolice); }).isEmpty()) << r.nome;
    EXPECT_TRUE(EditorMDFe::Seguradoras(*con, 1).empty());
    const int s1 = EditorMDFe::AdicionarSeguradora(*con, 1, "Emitente", "61.198.164/0001-60", "SEGURADORA X", "AP-1");
    const int s2 = EditorMDFe::AdicionarSeguradora(*con, 1, "Emitente", "33.164.021/0001-00", "SEGURADORA Y", "");
    EXPECT_FALSE(Erro([&] { EditorMDFe::AdicionarAverbacao(*con, 1, s1, QString(41, '9')); }).isEmpty());
    EXPECT_FALSE(Erro([&] { EditorMDFe::AdicionarAverbacao(*con, 1, 999999, "AV-1"); }).isEmpty());
    EditorMDFe::AdicionarAverbacao(*con, 1, s1, "AV-1");
    EditorMDFe::AdicionarAverbacao(*con, 1, s1, "AV-2");
    EditorMDFe::AdicionarAverbacao(*con, 1, s2, "AV-3");
    EXPECT_EQ(Valor(QStringLiteral("select VALOR_SEGURADO from MDFE_SEGURADORA where CODIGO = %1").arg(s1)),
              Valor("select cast(VALOR_CARGA as numeric(18, 0)) from MDFE_MASTER where CODIGO = 1"));
    // A manifest of CT-e carries its insurance.
    Sql("update MDFE_MASTER set TIPO_MDFE = 'CTE', TIPO = 'ETC', QTD_CTE = 1, CNPJ_RESPONSAVEL = '34.028.316/0001-03' where CODIGO = 1");
    Sql("delete from MDFE_DETALHE");
    const QString semDv = QStringLiteral("4326121122233300018157001000000041100000001");
    Documento(semDv + QString::number(ChaveAcesso::Digito(semDv)), 25000);
    const QString xml = QString::fromUtf8(Montar().Xml);
    EXPECT_TRUE(xml.contains("<infSeg><xSeg>SEGURADORA X</xSeg><CNPJ>61198164000160</CNPJ></infSeg><nApol>AP-1</nApol>"
                             "<nAver>AV-1</nAver><nAver>AV-2</nAver>"))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains("<nAver>AV-3</nAver>"));
    EditorMDFe::RemoverSeguradora(*con, 1, s1);
    const auto restantes = EditorMDFe::Seguradoras(*con, 1);
    ASSERT_EQ(restantes.size(), 1u);
    EXPECT_EQ(restantes[0].Nome, "SEGURADORA Y");
    EXPECT_EQ(Valor("select count(*) from MDFE_AVERBACAO"), "1");
    EditorMDFe::RemoverAverbacao(*con, 1, restantes[0].Averbacoes.at(0).Codigo);
    EXPECT_EQ(Valor("select count(*) from MDFE_AVERBACAO"), "0");
    // A transmitted manifest keeps its insurance.
    Sql("update MDFE_MASTER set SITUACAO = 'T' where CODIGO = 1");
    EXPECT_FALSE(Erro([&] { EditorMDFe::AdicionarSeguradora(*con, 1, "Emitente", "61.198.164/0001-60", "SEGURADORA X", "AP-1"); }).isEmpty());
    EXPECT_FALSE(Erro([&] { EditorMDFe::RemoverSeguradora(*con, 1, s2); }).isEmpty());
    EXPECT_EQ(EditorMDFe::Seguradoras(*con, 1).size(), 1u);
}

// The complements' refusals: each in Portuguese, nothing written; a transmitted manifest's payment takes no more components.
TEST_F(EditorMDFeTeste, ComplementosRecusadosSemGravar) {
    EditorMDFe::TPagamentoMDFe p;
    p.Nome = "JOAO";
    p.CpfCnpj = "52998224725";
    p.ValorContrato = Dec("100");
    p.Componentes = {{3, Dec("100"), "FRETE"}};
    const int pagamento = EditorMDFe::AdicionarPagamento(*con, 1, p);
    const std::function<void()> casos[] = {
        [&] { EditorMDFe::AdicionarLacre(*con, 1, "L-1", 3); },
        [&] { EditorMDFe::DefinirLotacao(*con, 1, {"5299822472", "95010000", "RS"}, {{}, "90010000", {}}); },
        [&] { EditorMDFe::DefinirLotacao(*con, 1, {{}, "95010000", "XX"}, {{}, "90010000", {}}); },
        [&] { EditorMDFe::DefinirLotacao(*con, 1, {{}, "9501000", {}}, {{}, "90010000", {}}); },
        [&] { EditorMDFe::AdicionarBanco(*con, pagamento, {}, {}, {}, "1122233300018"); },
        [&] { EditorMDFe::AdicionarComponente(*con, pagamento, {5, Dec("1"), "X"}); },
        [&] { EditorMDFe::AdicionarComponente(*con, pagamento, {2, Dec("-1"), "X"}); },
        [&] { EditorMDFe::AdicionarComponente(*con, pagamento, {2, Dec("1"), QString(61, 'X')}); },
        [&] { EditorMDFe::AdicionarComponente(*con, 999999, {2, Dec("1"), "X"}); },
    };
    int caso = 0;
    for (const auto& f : casos) EXPECT_FALSE(Erro(f).isEmpty()) << "caso " << caso++;
    EXPECT_EQ(Valor("select (select count(*) from MDFE_LACRES) || '|' || (select count(*) from MDFE_LOTACAO) || '|' || (select count(*) from "
                    "MDFE_PAGTO_BANCO) || '|' || (select count(*) from MDFE_PAGTO_COMP) from RDB$DATABASE"),
              "0|0|0|1");
    const int banco = EditorMDFe::AdicionarBanco(*con, pagamento, {}, {}, "joao@exemplo.com.br");
    const int semBanco = EditorMDFe::AdicionarPagamento(*con, 1, p);
    Sql("update MDFE_MASTER set SITUACAO = 'T' where CODIGO = 1");
    EXPECT_EQ(Erro([&] { EditorMDFe::AdicionarComponente(*con, pagamento, {2, Dec("1"), "X"}); }), "Só um MDF-e ABERTO pode ser alterado.");
    const int componente = EditorMDFe::LinhasComplemento(*con, EditorMDFe::TListaComplemento::Componentes, pagamento).front().Codigo;
    EXPECT_FALSE(Erro([&] { EditorMDFe::RemoverComponente(*con, componente); }).isEmpty());
    EXPECT_EQ(Valor("select count(*) from MDFE_PAGTO_COMP"), "2");
    // Nor is what it holds retyped, nor a bank row added.
    EditorMDFe::TPagamentoMDFe outro = p;
    outro.ValorContrato = Dec("200");
    const std::function<void()> fechado[] = {
        [&] { EditorMDFe::AlterarPagamento(*con, pagamento, outro); },
        [&] { EditorMDFe::AlterarComponente(*con, componente, {2, Dec("1"), "X"}); },
        [&] { EditorMDFe::AlterarBanco(*con, banco, {}, {}, "outra@exemplo.com.br", {}); },
        [&] { EditorMDFe::AdicionarBanco(*con, semBanco, {}, {}, "outra@exemplo.com.br"); },
    };
    caso = 0;
    for (const auto& f : fechado) EXPECT_EQ(Erro(f), "Só um MDF-e ABERTO pode ser alterado.") << "caso " << caso++;
    EXPECT_EQ(Valor("select (select list(V_CONTRATO) from MDFE_PAGTO) || '|' || (select list(TP_COMP || ':' || V_COMP) from MDFE_PAGTO_COMP) || "
                    "'|' || (select list(PIX) from MDFE_PAGTO_BANCO) from RDB$DATABASE"),
              "100.00,100.00|3:100.00,3:100.00|joao@exemplo.com.br");
}
