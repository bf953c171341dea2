// The returns controller's core on a migrated database: the fiscal document of
// a sale, a purchase's key, customer credit spent on the one ledger, what
// finalised returns abated, the stock steps and the returned-quantity
// recomputation; two tills spending one credit at once on a real server.
#include "core/DadosDeTeste.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "registers/PessoaDeTeste.h"
#include "registers/Titulos.h"
#include "sales/devolucao/DevolucaoController.h"
#include "support/Banco.h"
#include "support/OutroComputador.h"

#include <QProcess>
#include <gtest/gtest.h>

namespace {
Decimal D(const char* texto) { return *Decimal::Ler(QLatin1String(texto)); }
const QString kChave44 = QStringLiteral("35260112345678000190550010000000011000000010");

class Devolucao : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
        Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA')"));
        Sql(SqlPessoa(50, QStringLiteral("MARIA")));
        controle = std::make_unique<TDevolucaoController>(*dados);
    }
    void TearDown() override {
        controle.reset();
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
    void Produto(int codigo, const char* descricao, const char* servico) {
        Sql(QStringLiteral("update or insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 1, 'GERAL', 'S') "
                           "matching (EMPRESA, CODIGO)"));
        Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, SERVICO) values "
                           "(%1, 1, '%2', 1, '2026-01-01', 10, '%3')")
                .arg(codigo)
                .arg(QLatin1String(descricao), QLatin1String(servico)));
    }
    void Credito(int codigo, const char* tipo, const char* valor) {
        Sql(QStringLiteral("insert into CLIENTE_CREDITO (CODIGO, FK_CLIENTE, TIPO, VALOR) values (%1, 50, '%2', %3)")
                .arg(codigo)
                .arg(QLatin1String(tipo), QLatin1String(valor)));
    }
    std::unique_ptr<TDevolucaoController> controle;
};

TEST_F(Devolucao, CreditoSaldoEUsoComAMeiaCentavoDeFolga) {
    Credito(1, "G", "100.00");
    Credito(2, "U", "30.00");
    Credito(3, "E", "20.00");
    EXPECT_EQ(controle->SaldoCreditoCliente(50), D("50.00"));
    for (const char* valor : {"0", "-1"}) {
        try {
            controle->UtilizarCreditoCliente(50, 70, D(valor), 1);
            FAIL() << valor;
        } catch (const std::exception& e) {
            EXPECT_EQ(MensagemDaExcecao(e), QStringLiteral("Valor de credito invalido."));
        }
    }
    try {
        controle->UtilizarCreditoCliente(50, 70, D("50.006"), 1);
        FAIL() << "gastou mais que o saldo";
    } catch (const std::exception& e) {
        EXPECT_EQ(MensagemDaExcecao(e), QStringLiteral("Saldo de credito do cliente insuficiente."));
    }
    const int codigo = controle->UtilizarCreditoCliente(50, 70, D("50.004"), 1);
    EXPECT_GT(codigo, 3);
    // Committed at once: another connection sees it.
    EXPECT_EQ(Texto(QStringLiteral("select TIPO || '|' || VALOR || '|' || FK_VENDA || '|' || FKEMPRESA || '|' || HISTORICO "
                                   "from CLIENTE_CREDITO where CODIGO = %1")
                        .arg(codigo)),
              QStringLiteral("U|50.00|70|1|CREDITO UTILIZADO NA VENDA No.70"));
}

TEST_F(Devolucao, CreditoDentroDaGravacaoDoChamadorEsperaOCommitDele) {
    Credito(1, "G", "100.00");
    try {
        dados->GravarAtomico(QStringLiteral("teste"), [&] {
            controle->UtilizarCreditoCliente(50, 71, D("40.00"), 1);
            EXPECT_EQ(Texto(QStringLiteral("select count(*) from CLIENTE_CREDITO where TIPO = 'U'")), QStringLiteral("0"))
                << "gravado antes do commit do chamador";
            throw Excecao(QStringLiteral("desiste"));
        });
    } catch (const std::exception&) {
    }
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from CLIENTE_CREDITO where TIPO = 'U'")), QStringLiteral("0"));
    EXPECT_EQ(controle->SaldoCreditoCliente(50), D("100.00"));
}

TEST_F(Devolucao, CreditoNumeradoPorGerador) {
    Credito(7, "G", "10.00");
    const int a = dados->Numerador(QStringLiteral("CLIENTE_CREDITO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    const int b = dados->Numerador(QStringLiteral("CLIENTE_CREDITO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    EXPECT_GE(a, 8);
    EXPECT_EQ(b, a + 1) << "MAX+1 daria a mesma chave a dois caixas";
    for (const char* t : {"DEVOLUCAO_ABATIMENTO", "CPAGAR", "CPPAGAMENTO", "CPPAGAMENTO_LOTE"}) {
        const int x = dados->Numerador(QLatin1String(t), QStringLiteral("CODIGO"), QStringLiteral("N"));
        EXPECT_EQ(dados->Numerador(QLatin1String(t), QStringLiteral("CODIGO"), QStringLiteral("N")), x + 1) << t;
    }
}

struct TCasoDoc {
    const char* nome;
    const char* nfeSituacao;  // nullptr: no NF-e
    int nfeTamanho;
    QList<int> nfces;  // codes of authorised NFC-e
    const char* modelo;
    const char* fimDaChave;
};

TEST_F(Devolucao, VendaTemDocFiscal) {
    const TCasoDoc casos[] = {
        {"NF-e e NFC-e autorizadas", "2", 44, {5}, "NF-e 55", "N"},
        {"duas NFC-e: a de codigo maior", nullptr, 0, {5, 9}, "NFC-e 65", "9"},
        {"NF-e com 43 caracteres cai na NFC-e", "2", 43, {6}, "NFC-e 65", "6"},
        {"NF-e nao autorizada e nenhuma NFC-e", "1", 44, {}, "", ""},
    };
    int venda = 100;
    for (const TCasoDoc& c : casos) {
        ++venda;
        QString fk = QStringLiteral("null");
        if (c.nfeSituacao) {
            Sql(QStringLiteral("insert into NFE_MASTER (CODIGO, SITUACAO, CHAVE) values (%1, '%2', '  %3  ')")
                    .arg(venda)
                    .arg(QLatin1String(c.nfeSituacao), (kChave44.left(43) + QStringLiteral("N")).right(c.nfeTamanho)));
            fk = QString::number(venda);
        }
        Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, FK_NFE) values (%1, 'F', 1, %2)")
                .arg(venda)
                .arg(fk));
        for (int n : c.nfces)
            Sql(QStringLiteral("insert into NFCE_MASTER (CODIGO, FK_VENDA, SITUACAO, CHAVE) values (%1, %2, 'T', '%3')")
                    .arg(venda * 10 + n)
                    .arg(venda)
                    .arg(kChave44.left(43) + QString::number(n)));
        QString modelo = QStringLiteral("x"), chave = QStringLiteral("x");
        EXPECT_EQ(controle->VendaTemDocFiscal(venda, modelo, chave), QString::fromLatin1(c.modelo).size() > 0) << c.nome;
        EXPECT_EQ(modelo, QLatin1String(c.modelo)) << c.nome;
        EXPECT_EQ(chave.size(), QString::fromLatin1(c.modelo).isEmpty() ? 0 : 44) << c.nome;
        if (!chave.isEmpty()) EXPECT_TRUE(chave.endsWith(QLatin1String(c.fimDaChave))) << c.nome << " " << chave.toStdString();
    }
}

TEST_F(Devolucao, CompraTemChave) {
    Sql(SqlPessoa(60, QStringLiteral("FORNECEDOR"), false, true));
    Sql(QStringLiteral("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, CHAVE, GERA_CP, GERA_ES, AJUSTA_PC, "
                       "AJUSTA_PV, EHFISCAL, LEUXML, STATUS) values (1, 1, '2026-04-01', '2026-04-01', 60, '  ', 'N', 'N', 'N', 'N', 'S', "
                       "'S', 'F')"));
    Sql(QStringLiteral("insert into COMPRA (ID, EMPRESA, DTENTRADA, DTEMISSAO, FORNECEDOR, CHAVE, GERA_CP, GERA_ES, AJUSTA_PC, "
                       "AJUSTA_PV, EHFISCAL, LEUXML, STATUS) values (2, 1, '2026-04-01', '2026-04-01', 60, '%1', 'N', 'N', 'N', 'N', 'S', "
                       "'S', 'F')")
            .arg(kChave44));
    QString chave = QStringLiteral("x");
    EXPECT_FALSE(controle->CompraTemChave(1, chave));
    EXPECT_TRUE(chave.isEmpty());
    EXPECT_FALSE(controle->CompraTemChave(99, chave));
    EXPECT_TRUE(controle->CompraTemChave(2, chave));
    EXPECT_EQ(chave, kChave44);
}

TEST_F(Devolucao, AbatimentoContaSoDevolucoesFinalizadasEFalhaDaZero) {
    for (const char* s : {"A", "F", "C"}) {
        const int n = QByteArray(s) == "A" ? 1 : QByteArray(s) == "F" ? 2 : 3;
        Sql(QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, SITUACAO) values (%1, '%2')").arg(n).arg(QLatin1String(s)));
        Sql(QStringLiteral("insert into DEVOLUCA_COMPRA_M (CODIGO, SITUACAO) values (%1, '%2')").arg(n).arg(QLatin1String(s)));
        Sql(QStringLiteral("insert into DEVOLUCAO_ABATIMENTO (CODIGO, ORIGEM, FK_DEVOLUCAO, FK_TITULO, VALOR) values "
                           "(%1, 'V', %2, 500, 10)").arg(n).arg(n));
        Sql(QStringLiteral("insert into DEVOLUCAO_ABATIMENTO (CODIGO, ORIGEM, FK_DEVOLUCAO, FK_TITULO, VALOR) values "
                           "(%1, 'C', %2, 500, 7)").arg(n + 10).arg(n));
    }
    EXPECT_EQ(controle->AbatimentoDeDevolucaoVenda(500), D("10.00"));
    EXPECT_EQ(controle->AbatimentoDeDevolucaoCompra(500), D("7.00"));
    EXPECT_TRUE(controle->AbatimentoDeDevolucaoVenda(0).EhZero());
    TConexao fora;  // never connected: the read fails
    EXPECT_TRUE(controle->AbatimentoDeDevolucaoVenda(500, &fora).EhZero());
    EXPECT_TRUE(controle->AbatimentoDeDevolucaoCompra(500, &fora).EhZero());
    // From start-up on the receivables count it.
    const TAbatimentoDevolucao antes = AbatimentoDeDevolucaoVenda();
    InstalarAbatimentoDeDevolucaoVenda();
    EXPECT_EQ(AbatimentoDeDevolucaoVenda()(*dados, 500), D("10.00"));
    AbatimentoDeDevolucaoVenda() = antes;
}

TEST_F(Devolucao, QuantidadeDevolvidaRecalculadaNumaInstrucao) {
    Produto(1, "CAMISA", "N");
    Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA) values (1, 'F', 1)"));
    for (int item : {11, 12, 13})
        Sql(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ID_PRODUTO, QTD, QTD_DEVOLVIDA) values (%1, 1, 1, 5, 0)")
                .arg(item));
    Sql(QStringLiteral("update VENDAS_DETALHE set QTD_DEVOLVIDA = 4 where CODIGO = 13"));  // of another return, stays
    Sql(QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, SITUACAO) values (1, 'A')"));
    Sql(QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, SITUACAO) values (2, 'F')"));
    Sql(QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, SITUACAO) values (3, 'C')"));
    Sql(QStringLiteral("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, FK_DEVOLUCAO_ITEM, QTD) values (1, 1, 11, 2)"));
    Sql(QStringLiteral("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, FK_DEVOLUCAO_ITEM, QTD) values (2, 2, 11, 1.5)"));
    Sql(QStringLiteral("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, FK_DEVOLUCAO_ITEM, QTD) values (3, 3, 11, 1)"));
    Sql(QStringLiteral("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, FK_DEVOLUCAO_ITEM, QTD) values (4, 1, 12, 0)"));
    dados->GravarAtomico(QStringLiteral("teste"), [&] { controle->RecalcularQtdDevolvidaVenda(1); });
    EXPECT_EQ(Texto(QStringLiteral("select list(QTD_DEVOLVIDA, '|') from (select QTD_DEVOLVIDA from VENDAS_DETALHE order by "
                                   "CODIGO)")),
              QStringLiteral("3.500|0.000|4.000"));
    // The guard: a line of the open return pushed past the sold quantity.
    Sql(QStringLiteral("update DEVOLUCAO_DETALHE set QTD = 3.501 where CODIGO = 1"));
    try {
        dados->GravarAtomico(QStringLiteral("teste"), [&] { controle->RecalcularQtdDevolvidaVenda(1); });
        FAIL() << "devolveu mais que o vendido";
    } catch (const std::exception& e) {
        EXPECT_TRUE(MensagemDaExcecao(e).contains(
            QStringLiteral("Quantidade devolvida maior que a quantidade de origem (venda/compra)!")))
            << MensagemDaExcecao(e).toStdString();
    }
    EXPECT_EQ(Texto(QStringLiteral("select QTD_DEVOLVIDA from VENDAS_DETALHE where CODIGO = 11")), QStringLiteral("3.500"));
}

TEST_F(Devolucao, PassosDeEstoqueRelativosEServicoNaoMexe) {
    Produto(1, "CAMISA", "N");
    Produto(2, "MAO DE OBRA", "S");
    Sql(QStringLiteral("update PRODUTO set ESTOQUE_AVARIADO = null, COMPOSICAO = 'S' where CODIGO = 1"));
    Sql(QStringLiteral("insert into PRODUTO_GRADE (CODIGO, FK_PRODUTO, QTD) values (5, 1, 3)"));
    dados->GravarAtomico(QStringLiteral("teste"), [&] {
        controle->SomarEstoque(1, D("2"));
        controle->BaixarEstoque(1, D("0.5"));
        controle->SomarEstoqueAvariado(1, D("1"));
        controle->SomarEstoque(2, D("4"));
        controle->AjustarGrade(5, D("-1"));
        controle->AjustarGrade(0, D("9"));
        controle->SomarLote(0, D("9"));
        controle->RegistrarAcertoEstoque(1, QStringLiteral("E"), QString(300, QLatin1Char('M')), QString(60, QLatin1Char('T')),
                                         D("2"));
    });
    EXPECT_EQ(Texto(QStringLiteral("select cast(QTD_ATUAL as numeric(18,3)) || '|' || ESTOQUE_AVARIADO from PRODUTO where CODIGO = 1")),
              QStringLiteral("11.500|1.000"));
    EXPECT_EQ(Texto(QStringLiteral("select cast(QTD_ATUAL as numeric(18,3)) from PRODUTO where CODIGO = 2")), QStringLiteral("10.000"));
    EXPECT_EQ(Texto(QStringLiteral("select QTD from PRODUTO_GRADE where CODIGO = 5")), QStringLiteral("2.000"));
    EXPECT_EQ(Texto(QStringLiteral("select E_S || '|' || QTD_A || '|' || char_length(TRANSACAO) || '|' || char_length(MOTIVO) "
                                   "|| '|' || DATA from ACERTA_ESTOQUE")),
              QStringLiteral("E|2.000|40|255|2026-04-20"));
    EXPECT_TRUE(controle->ProdutoEhComposicao(1));
    EXPECT_FALSE(controle->ProdutoEhComposicao(2));
    EXPECT_EQ(controle->UFDaPessoa(50), QStringLiteral("PA"));
    EXPECT_TRUE(controle->UFDaPessoa(999).isEmpty());
    EXPECT_FALSE(controle->CFOPCadastrado(QStringLiteral("abc")));
    EXPECT_EQ(TextoDoDestino(TDestinoFinanceiroDevolucao::dfReembolsoCPagar), QStringLiteral("REEMBOLSO"));
    TResultadoDevolucao r;
    r.CodigoNFe = 3;
    r.Resumo = QStringLiteral("x");
    r.SaiuNoCaixaGeral = true;
    r.Clear();
    EXPECT_EQ(r.CodigoNFe, 0);
    EXPECT_TRUE(r.Resumo.isEmpty());
    EXPECT_FALSE(r.SaiuNoCaixaGeral);
}

// ---------------------------------------------------------------- two tills

FILHO_DE_TESTE(OutroCaixaGastaCredito) {
    TDados d;
    ConectarOutroComputador(d);
    try {
        TDevolucaoController(d).UtilizarCreditoCliente(50, 81, Decimal(3000, 2), 1);
        ImprimirResultado(QStringLiteral("GASTOU"));
    } catch (const std::exception& e) {
        ImprimirResultado(MensagemDaExcecao(e));
    }
    return 0;
}

TEST(DoisCaixasGastamUmCredito, AoMesmoTempoUmERecusado) {
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    for (const QString& sql : {QStringLiteral("insert into EMPRESA (CODIGO, RAZAO) values (1, 'LOJA')"),
                               SqlPessoa(50, QStringLiteral("MARIA")),
                               QStringLiteral("insert into CLIENTE_CREDITO (CODIGO, FK_CLIENTE, TIPO, VALOR) values (1, 50, 'G', 50)")})
        ExecutarNoServidor(p, sql);
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    d.idEmpresa = 1;
    d.idUsuario = 1;
    QProcess outro;
    // This till's spending waits uncommitted while the other till tries.
    d.GravarAtomico(QStringLiteral("venda 80"), [&] {
        TDevolucaoController(d).UtilizarCreditoCliente(50, 80, Decimal(3000, 2), 1);
        IniciarOutroComputador(outro, QStringLiteral("OutroCaixaGastaCredito"), p);
    });
    const QString saida = SaidaDoOutroComputador(outro);
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO Saldo de credito do cliente insuficiente."))) << saida.toStdString();
    EXPECT_EQ(Valor(p, QStringLiteral("select count(*) from CLIENTE_CREDITO where TIPO = 'U'")), QStringLiteral("1"));
}
}  // namespace
