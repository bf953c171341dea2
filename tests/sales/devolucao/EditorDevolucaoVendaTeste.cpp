// The sale return editor's rules on a migrated database: a sale imported into
// the return (and imported again), the returned quantities typed per line with
// the sale lines' returned totals following, the customer link, and a return
// put together here finalised by the returns controller.
#include "core/DadosDeTeste.h"
#include "platform/base/Relogio.h"
#include "registers/PessoaDeTeste.h"
#include "sales/devolucao/EditorDevolucaoVenda.h"

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
#include <ostream>

namespace {
using namespace EditorDevolucaoVenda;

class EditorDeDevolucao : public TesteComDados {
protected:
    void SetUp() override {
        TesteComDados::SetUp();
        Relogio::Congelar(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
        Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, UF, CRT, NFE_SERIE) values (1, 'LOJA', 'PA', 3, '1')"));
        Sql(SqlPessoa(50, QStringLiteral("MARIA")));
        Sql(SqlPessoa(99, QStringLiteral("CONSUMIDOR")));
        Sql(QStringLiteral("update or insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 1, 'GERAL', 'S') matching "
                           "(EMPRESA, CODIGO)"));
        for (int p : {1, 2, 3})
            Sql(QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, SERVICO, NCM, UNIDADE, "
                               "CODBARRA) values (%1, 1, 'PRODUTO %1', 1, '2026-01-01', 10, 'N', '61091000', 'UN', 'SEM GTIN')")
                    .arg(p));
        // Sale 7 of MARIA: item 1 three units with a discount (27 for 3 × 10),
        // item 2 one of two already returned, item 3 wholly returned.
        Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, ID_CLIENTE, FK_VENDEDOR, CPF_NOTA) values (7, 'F', "
                           "1, 50, 1, '529.982.247-25')"));
        Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, ID_CLIENTE) values (8, 'A', 1, 50)"));
        LinhaDeVenda(71, 7, 1, 1, "3", "10", "27", "0");
        LinhaDeVenda(72, 7, 2, 2, "2", "5", "10", "1");
        LinhaDeVenda(73, 7, 3, 3, "1", "4", "4", "1");
        // The earlier finalised return that took those back.
        Sql(QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, DATA, SITUACAO, FKEMPRESA, TOTAL) values (900, 7, "
                           "50, '2026-04-10', 'F', 1, 9)"));
        Sql(QStringLiteral("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, ITEM, FK_PRODUTO, FK_DEVOLUCAO_ITEM, QTD_VENDIDA, QTD, "
                           "PRECO, TOTAL) values (900, 900, 2, 2, 72, 2, 1, 5, 5)"));
        Sql(QStringLiteral("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, ITEM, FK_PRODUTO, FK_DEVOLUCAO_ITEM, QTD_VENDIDA, QTD, "
                           "PRECO, TOTAL) values (901, 900, 3, 3, 73, 1, 1, 4, 4)"));
        editor = std::make_unique<TEditor>(*dados);
    }
    void TearDown() override {
        editor.reset();
        Relogio::Soltar();
        TesteComDados::TearDown();
    }
    void LinhaDeVenda(int codigo, int venda, int item, int produto, const char* qtd, const char* preco, const char* total,
                      const char* devolvida) {
        Sql(QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL, QTD_DEVOLVIDA) values "
                           "(%1, %2, %3, %4, %5, %6, %7, %8)")
                .arg(codigo)
                .arg(venda)
                .arg(item)
                .arg(produto)
                .arg(QLatin1String(qtd), QLatin1String(preco), QLatin1String(total), QLatin1String(devolvida)));
    }
    // "item:produto qtd/vendida preco total status" per line, in the editor's order.
    QString Linhas(int devolucao) {
        QStringList r;
        for (const TLinha& l : editor->Linhas(devolucao))
            r << QStringLiteral("%1:%2 %3/%4 %5 %6 %7")
                     .arg(l.Item)
                     .arg(l.Produto)
                     .arg(l.Qtd.ComEscala(0).ParaTexto(), l.QtdVendida.ComEscala(0).ParaTexto(), l.Preco.ComEscala(2).ParaTexto(),
                          l.Total.ComEscala(2).ParaTexto(), l.Status);
        return r.join(QStringLiteral(" | "));
    }
    int LinhaDoItem(int devolucao, int itemVenda) {
        for (const TLinha& l : editor->Linhas(devolucao))
            if (l.ItemVenda == itemVenda) return l.Codigo;
        return 0;
    }
    QString Devolvidas() { return Texto(QStringLiteral("select list(CODIGO || '=' || cast(QTD_DEVOLVIDA as integer), ',') from "
                                                       "(select CODIGO, QTD_DEVOLVIDA from VENDAS_DETALHE order by CODIGO)")); }
    QString Erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return MensagemDaExcecao(e);
        }
        return {};
    }
    std::unique_ptr<TEditor> editor;
};

TEST_F(EditorDeDevolucao, ImportaOQueAindaPodeVoltarEReimportarMantemUmaLinhaPorItem) {
    const int dev = editor->Nova();
    EXPECT_EQ(editor->Cabecalho(dev).Situacao, QStringLiteral("A"));
    EXPECT_EQ(editor->Cabecalho(dev).Data, QDate(2026, 4, 20));
    EXPECT_FALSE(editor->ImportarVenda(dev, QStringLiteral(" 7 ")));
    // The wholly returned item stays out; ITEM is the sale's item number; the
    // price is the line's total over its quantity.
    EXPECT_EQ(Linhas(dev), QStringLiteral("1:1 0/3 9.00 0.00 REVENDA | 2:2 0/1 5.00 0.00 REVENDA"));
    const TCabecalho c = editor->Cabecalho(dev);
    EXPECT_EQ(c.Venda, 7);
    EXPECT_EQ(c.Cliente, 50);
    EXPECT_EQ(c.Empresa, 1);
    EXPECT_EQ(c.NomeCliente, QStringLiteral("MARIA"));

    editor->GravarLinha(LinhaDoItem(dev, 71), QStringLiteral("2"), QStringLiteral("AVARIADO"));
    EXPECT_EQ(Devolvidas(), QStringLiteral("71=2,72=1,73=1"));
    EXPECT_EQ(editor->Cabecalho(dev).Total.ComEscala(2).ParaTexto(), QStringLiteral("18.00"));
    // Again: the same lines refreshed, every quantity back to 0 and the sale
    // lines' returned totals with them.
    EXPECT_FALSE(editor->ImportarVenda(dev, QStringLiteral("7")));
    EXPECT_EQ(Linhas(dev).toStdString(), "1:1 0/3 9.00 0.00 AVARIADO | 2:2 0/1 5.00 0.00 REVENDA");
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from DEVOLUCAO_DETALHE where FK_DEVOLUCAO <> 900")).toInt(), 2);
    EXPECT_EQ(Devolvidas(), QStringLiteral("71=0,72=1,73=1"));
    EXPECT_EQ(editor->Cabecalho(dev).Total.ComEscala(2).ParaTexto(), QStringLiteral("0.00"));
}

TEST_F(EditorDeDevolucao, ImportacaoRecusadaNaoGravaNada) {
    Sql(QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, ID_CLIENTE) values (9, 'F', 1, 50)"));
    LinhaDeVenda(91, 9, 1, 1, "2", "3", "6", "2");
    const int dev = editor->Nova();
    const struct {
        const char* texto;
        const char* titulo;
        const char* mensagem;
    } casos[] = {
        {"  ", "Falta preencher", "Digite o número da venda"},
        {"8", "Nada encontrado", "Venda não encontrada ou não está  Finalizada!"},     // open sale
        {"404", "Nada encontrado", "Venda não encontrada ou não está  Finalizada!"},   // no such sale
        {"7a", "Nada encontrado", "Venda não encontrada ou não está  Finalizada!"},
        {"-7", "Nada encontrado", "Venda não encontrada ou não está  Finalizada!"},
        {"\u0667", "Nada encontrado", "Venda não encontrada ou não está  Finalizada!"},  // a non-ASCII 7
        {"99999999999", "Nada encontrado", "Venda não encontrada ou não está  Finalizada!"},
        {"9", "Atenção", "Venda já foi devolvida integralmente!"},
    };
    for (const auto& c : casos) {
        const TAviso a = editor->ImportarVenda(dev, QString::fromUtf8(c.texto));
        EXPECT_EQ(a.Titulo, QString::fromUtf8(c.titulo)) << c.texto;
        EXPECT_EQ(a.Texto, QString::fromUtf8(c.mensagem)) << c.texto;
    }
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from DEVOLUCAO_DETALHE where FK_DEVOLUCAO <> 900")).toInt(), 0);
    EXPECT_EQ(editor->Cabecalho(dev).Venda, 0);
}

TEST_F(EditorDeDevolucao, QuantidadeAcimaDaVendidaOuInvalidaERecusadaSemGravar) {
    const int dev = editor->Nova();
    editor->ImportarVenda(dev, QStringLiteral("7"));
    const int linha = LinhaDoItem(dev, 71);
    editor->GravarLinha(linha, QStringLiteral("1"), QString());
    const QString antes = Linhas(dev);
    const struct {
        const char* qtd;
        const char* status;
        const char* erro;
    } casos[] = {
        {"4", "", "Quantidade Devolvida não pode ser maior que Quantidade"},
        {"3,001", "", "Quantidade Devolvida não pode ser maior que Quantidade"},
        {"-1", "", "Quantidade Devolvida inválida: digite um número (ex.: 2 ou 1,5)."},
        {"dois", "", "Quantidade Devolvida inválida: digite um número (ex.: 2 ou 1,5)."},
        {"\u0662", "", "Quantidade Devolvida inválida: digite um número (ex.: 2 ou 1,5)."},
        {"1,0005", "", "Quantidade Devolvida aceita no máximo 3 casas decimais."},
        {"99999999999", "", "Quantidade Devolvida grande demais."},
        {"1", "QUEBRADO", "Retorno Estoque deve ser REVENDA, AVARIADO ou GARANTIA."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(Erro([&] { editor->GravarLinha(linha, QString::fromUtf8(c.qtd), QLatin1String(c.status)); }),
                  QString::fromUtf8(c.erro))
            << c.qtd;
    EXPECT_EQ(Linhas(dev), antes);
    EXPECT_EQ(editor->Cabecalho(dev).Total.ComEscala(2).ParaTexto(), QStringLiteral("9.00"));
    EXPECT_EQ(Devolvidas(), QStringLiteral("71=1,72=1,73=1"));
    // The whole quantity still returnable passes; an empty quantity is 0.
    editor->GravarLinha(linha, QStringLiteral("3"), QStringLiteral("garantia"));
    EXPECT_TRUE(Linhas(dev).startsWith(QStringLiteral("1:1 3/3 9.00 27.00 GARANTIA"))) << Linhas(dev).toStdString();
    editor->GravarLinha(linha, QString(), QString());
    EXPECT_TRUE(Linhas(dev).startsWith(QStringLiteral("1:1 0/3 9.00 0.00 REVENDA"))) << Linhas(dev).toStdString();
}

TEST_F(EditorDeDevolucao, QtdDevolvidaDaVendaSomaAsDevolucoesAbertasEFinalizadas) {
    // Another open return already holds 1 of item 71; a cancelled one does not count.
    const int outra = editor->Nova();
    editor->ImportarVenda(outra, QStringLiteral("7"));
    editor->GravarLinha(LinhaDoItem(outra, 71), QStringLiteral("1"), QString());
    const int cancelada = editor->Nova();
    editor->ImportarVenda(cancelada, QStringLiteral("7"));
    editor->GravarLinha(LinhaDoItem(cancelada, 71), QStringLiteral("1"), QString());
    Sql(QStringLiteral("update DEVOLUCAO_MASTER set SITUACAO = 'C' where CODIGO = %1").arg(cancelada));
    editor->AtualizarQtdDevolvidaVenda(71);
    EXPECT_EQ(Devolvidas(), QStringLiteral("71=1,72=1,73=1"));

    const int dev = editor->Nova();
    editor->ImportarVenda(dev, QStringLiteral("7"));
    EXPECT_TRUE(Linhas(dev).startsWith(QStringLiteral("1:1 0/2 "))) << Linhas(dev).toStdString();
    editor->GravarLinha(LinhaDoItem(dev, 71), QStringLiteral("2"), QString());
    EXPECT_EQ(Devolvidas(), QStringLiteral("71=3,72=1,73=1"));
    // Deleting the line gives its quantity back to the sale line.
    editor->ExcluirLinha(LinhaDoItem(dev, 71));
    EXPECT_EQ(Devolvidas(), QStringLiteral("71=1,72=1,73=1"));
    EXPECT_EQ(Linhas(dev), QStringLiteral("2:2 0/1 5.00 0.00 REVENDA"));
}

TEST_F(EditorDeDevolucao, DuasDevolucoesAbertasAcimaDoVendidoRecusamALinhaEAVendaFicaComoEstava) {
    const int a = editor->Nova();
    const int b = editor->Nova();
    editor->ImportarVenda(a, QStringLiteral("7"));
    editor->ImportarVenda(b, QStringLiteral("7"));
    editor->GravarLinha(LinhaDoItem(a, 71), QStringLiteral("2"), QString());
    // Both imported 3 as returnable; together they pass the 3 sold.
    const QString erro = Erro([&] { editor->GravarLinha(LinhaDoItem(b, 71), QStringLiteral("2"), QString()); });
    EXPECT_TRUE(erro.contains(QStringLiteral("Quantidade devolvida maior que a quantidade de origem"))) << erro.toStdString();
    // The refusal undoes the whole store: the line, the total and the sale line as they were.
    EXPECT_TRUE(Linhas(b).startsWith(QStringLiteral("1:1 0/3 9.00 0.00"))) << Linhas(b).toStdString();
    EXPECT_EQ(editor->Cabecalho(b).Total.ComEscala(2).ParaTexto(), QStringLiteral("0.00"));
    EXPECT_EQ(Devolvidas(), QStringLiteral("71=2,72=1,73=1"));
}

TEST_F(EditorDeDevolucao, CabecalhoClienteETiposDeDevolucao) {
    const int dev = editor->Nova();
    EXPECT_EQ(editor->GravarCabecalho(dev, QString(), QString(), QDate(2026, 4, 20)).Texto,
              QString::fromUtf8("Informe os Itens da Devolução!"));
    EXPECT_EQ(editor->ConferirFinalizacao(dev, QStringLiteral("GERA CREDITO")).Texto, QString::fromUtf8("Informe os Itens da Devolução!"));
    editor->ImportarVenda(dev, QStringLiteral("7"));
    EXPECT_EQ(editor->ConferirFinalizacao(dev, QStringLiteral("  ")).Texto, QString::fromUtf8("Selecione o Tipo de Devolução!"));
    EXPECT_EQ(Erro([&] { editor->GravarCabecalho(dev, QString(), QString(51, QLatin1Char('x')), QDate(2026, 4, 20)); }),
              QString::fromUtf8("Observação aceita no máximo 50 caracteres."));
    EXPECT_EQ(Erro([&] { editor->GravarCabecalho(dev, QString(), QString(), QDate(1800, 1, 1)); }),
              QString::fromUtf8("Data inválida: confira a data."));
    EXPECT_EQ(Erro([&] { editor->GravarCabecalho(dev, QStringLiteral("PRESENTE"), QString(), QDate(2026, 4, 20)); }),
              QString::fromUtf8("Tipo de Devolução inválido: escolha um da lista."));
    EXPECT_FALSE(editor->GravarCabecalho(dev, QStringLiteral(" GERA CREDITO "), QStringLiteral("troca de cor"), QDate(2026, 4, 21)));
    const TCabecalho c = editor->Cabecalho(dev);
    EXPECT_EQ(c.Tipo, QStringLiteral("GERA CREDITO"));
    EXPECT_EQ(c.Obs, QStringLiteral("TROCA DE COR"));
    EXPECT_EQ(c.Data, QDate(2026, 4, 21));
    EXPECT_EQ(editor->CpfSugerido(dev), QStringLiteral("529.982.247-25"));

    // The default consumer is not identified; without a default nobody is.
    EXPECT_FALSE(editor->ConsumidorNaoIdentificado(c));
    Sql(QStringLiteral("update or insert into VENDAS_PARAMETROS (EMPRESA, CLIENTE_PADRAO) values (1, 50) matching (EMPRESA)"));
    EXPECT_TRUE(editor->ConsumidorNaoIdentificado(editor->Cabecalho(dev)));
    EXPECT_FALSE(editor->VincularCliente(dev, 99));
    EXPECT_FALSE(editor->ConsumidorNaoIdentificado(editor->Cabecalho(dev)));
    Sql(QStringLiteral("update DEVOLUCAO_MASTER set SITUACAO = 'F' where CODIGO = %1").arg(dev));
    EXPECT_EQ(editor->VincularCliente(dev, 50).Texto, QString::fromUtf8("Somente devolução ABERTA pode trocar o cliente."));
    EXPECT_EQ(editor->Cabecalho(dev).Cliente, 99);

    const struct {
        const char* tipo;
        TDestinoFinanceiroDevolucao destino;
        bool exige;
    } tipos[] = {{"TROCA MERCADORIA", TDestinoFinanceiroDevolucao::dfTrocaMercadoria, false},
                 {" DEVOLVE DINHEIRO", TDestinoFinanceiroDevolucao::dfDevolveDinheiro, false},
                 {"ESTORNA PARCELA ", TDestinoFinanceiroDevolucao::dfEstornaParcela, true},
                 {"GERA CREDITO", TDestinoFinanceiroDevolucao::dfGeraCredito, true},
                 {"REEMBOLSO", TDestinoFinanceiroDevolucao::dfReembolsoCPagar, true},
                 {"gera credito", TDestinoFinanceiroDevolucao::dfTrocaMercadoria, false},
                 {"", TDestinoFinanceiroDevolucao::dfTrocaMercadoria, false}};
    for (const auto& t : tipos) {
        EXPECT_EQ(DestinoDoTipo(QLatin1String(t.tipo)), t.destino) << t.tipo;
        EXPECT_EQ(DestinoExigeCliente(DestinoDoTipo(QLatin1String(t.tipo))), t.exige) << t.tipo;
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(TextoDoDestino(TDestinoFinanceiroDevolucao(i)), TiposDeDevolucao().at(i));
}

TEST_F(EditorDeDevolucao, DevolucaoMontadaNoEditorFinalizaComCredito) {
    const int dev = editor->Nova();
    editor->ImportarVenda(dev, QStringLiteral("7"));
    editor->GravarLinha(LinhaDoItem(dev, 71), QStringLiteral("2"), QString());
    editor->GravarCabecalho(dev, QStringLiteral("GERA CREDITO"), QString(), QDate(2026, 4, 20));
    TDevolucaoController controle(*dados);
    const TResultadoDevolucao r = controle.FinalizarDevolucaoVenda(dev, DestinoDoTipo(QStringLiteral("GERA CREDITO")), false);
    EXPECT_EQ(r.ValorCredito.ComEscala(2).ParaTexto(), QStringLiteral("18.00"));
    EXPECT_EQ(controle.SaldoCreditoCliente(50).ComEscala(2).ParaTexto(), QStringLiteral("18.00"));
    EXPECT_EQ(editor->Cabecalho(dev).Situacao, QStringLiteral("F"));
    // The line left at 0 is dropped; the sale keeps the 2 returned.
    EXPECT_EQ(Linhas(dev), QStringLiteral("1:1 2/3 9.00 18.00 REVENDA"));
    EXPECT_EQ(Devolvidas(), QStringLiteral("71=2,72=1,73=1"));
    EXPECT_EQ(Erro([&] { editor->GravarLinha(LinhaDoItem(dev, 71), QStringLiteral("1"), QString()); }),
              QString::fromUtf8("Somente devolução ABERTA pode ser alterada."));
    // The receipt says where the money went and the balance now held.
    const TComprovante c = editor->Comprovante(dev, r);
    EXPECT_EQ(c.Titulo, QString::fromUtf8("Comprovante de Devolução de Venda Nº %1").arg(dev));
    EXPECT_EQ(c.Subtitulo, QStringLiteral("Cliente: MARIA  |  Venda de origem Nº 7"));
    EXPECT_EQ(c.Infos.join(QLatin1Char('|')).toStdString(),
              "Destino financeiro: GERA CREDITO|CRÉDITO gerado para o cliente: R$ 18,00  (saldo atual: R$ 18,00)");
    auto outra = banco->Conectar();
    TConsulta q(*outra, SqlDoComprovante());
    q.Param(QStringLiteral("D")).ComoInteiro(dev);
    q.Abrir();
    ASSERT_FALSE(q.Vazia());
    EXPECT_EQ(q.Campo(1).ComoTexto().trimmed(), QStringLiteral("PRODUTO 1"));
    EXPECT_EQ(q.Campo(5).ComoDecimal().ComEscala(2).ParaTexto(), QStringLiteral("18.00"));
}
}  // namespace
