// Service-order rules around the status machine: deleting orders, money
// totals and item guards, extra fields (customers' passwords protected),
// approximate taxes, the parts' NF-e and recurrence contracts.
#include "core/data/Segredos.h"
#include "services/OSDeTeste.h"

namespace {
class RegrasOS : public LojaComOS {};

TEST_F(RegrasOS, OSEmBrancoDevolveONumeroSoQuandoEhAUltima) {
    const int a = TOSController::ProximoNumeroOS(*dados);
    Sql(QStringLiteral("insert into OS_MASTER (CODIGO, FK_EMPRESA, SITUACAO) values (%1, 1, 'A')").arg(a));
    const int b = TOSController::ProximoNumeroOS(*dados);
    EXPECT_EQ(b, a + 1);
    Sql(QStringLiteral("insert into OS_MASTER (CODIGO, FK_EMPRESA, SITUACAO) values (%1, 1, 'A')").arg(b));
    // Only the empty checklist rows of its type: still blank.
    Sql(QStringLiteral("insert into OS_CHECKLIST_RESP (CODIGO, FK_OS, FK_TEMPLATE_ITEM) values (900, %1, 1)").arg(b));
    EXPECT_TRUE(TOSController::ExcluirOSSeVazia(*dados, a));
    EXPECT_EQ(Texto("select ULTIMO_NUMERO from CONTADOR_FISCAL where MODELO = 'OS'"), QString::number(b));
    EXPECT_TRUE(TOSController::ExcluirOSSeVazia(*dados, b));
    EXPECT_EQ(Texto("select ULTIMO_NUMERO from CONTADOR_FISCAL where MODELO = 'OS'"), QString::number(b - 1));
    EXPECT_EQ(Texto("select count(*) from OS_MASTER"), "0");
    EXPECT_TRUE(LinhasDoLog("OS").join('\n').contains(QStringLiteral("O.S. %1 - numero devolvido ao contador").arg(b)));
    // Anything typed keeps the order.
    OS(7);
    EXPECT_FALSE(TOSController::ExcluirOSSeVazia(*dados, 7));
    // A counter behind an order written by an import jumps past it.
    Sql("insert into OS_MASTER (CODIGO, FK_EMPRESA, SITUACAO) values (500, 1, 'A')");
    EXPECT_EQ(TOSController::ProximoNumeroOS(*dados), 501);
}

TEST_F(RegrasOS, ExcluirOSRecusaNaOrdemDasConferencias) {
    struct Caso {
        const char* situacao;
        bool nfe, pagamento, baixado;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"F", false, false, false, "Só OS EM ABERTO ou ORÇAMENTO pode ser excluída. Finalizada/faturada: use o Cancelar."},
        {nullptr, false, false, false, "Só OS EM ABERTO ou ORÇAMENTO pode ser excluída. Finalizada/faturada: use o Cancelar."},
        {"A", true, true, false, "OS tem NF-e vinculada - não pode ser excluída."},
        {"A", false, true, false, "OS tem recebimento lançado - estorne no Financeiro antes de excluir."},
        {"O", false, false, true, "OS tem item com estoque baixado - use o Cancelar (o cancelamento estorna o estoque)."},
        {"A", false, false, false, ""},
    };
    int os = 0;
    for (const Caso& c : casos) {
        ++os;
        OS(os, c.situacao ? c.situacao : "A");
        if (!c.situacao) Sql(QStringLiteral("update OS_MASTER set SITUACAO = null where CODIGO = %1").arg(os));
        if (c.nfe) Sql(QStringLiteral("update OS_MASTER set FK_NFE = 77 where CODIGO = %1").arg(os));
        if (c.pagamento) Sql(QStringLiteral("insert into OS_PAGAMENTO (CODIGO, FK_OS, VALOR) values (%1, %1, 10)").arg(os));
        Item(os, os, "P", 0, "1", "10");
        if (c.baixado) Sql(QStringLiteral("update OS_DETALHE set ESTOQUE_BAIXADO = 'S' where CODIGO = %1").arg(os));
        QString msg;
        const bool excluiu = TOSController::ExcluirOS(*dados, os, msg);
        EXPECT_EQ(msg, QString::fromUtf8(c.mensagem)) << os;
        EXPECT_EQ(excluiu, !*c.mensagem);
        EXPECT_EQ(Texto(QStringLiteral("select count(*) from OS_MASTER where CODIGO = %1").arg(os)), *c.mensagem ? "1" : "0");
        EXPECT_EQ(Texto(QStringLiteral("select count(*) from OS_DETALHE where CODIGO = %1").arg(os)), *c.mensagem ? "1" : "0");
    }
    QString msg;
    EXPECT_FALSE(TOSController::ExcluirOS(*dados, 999, msg));
    EXPECT_EQ(msg, QString::fromUtf8("OS não encontrada."));
}

TEST_F(RegrasOS, TotaisDoDinheiroEGuardasDosItens) {
    OS(1);
    Sql("update OS_MASTER set TOTAL_GERAL = 100 where CODIGO = 1");
    Sql("insert into OS_PAGAMENTO (CODIGO, FK_OS, VALOR, SITUACAO) values (1, 1, 40, 'A')");
    Sql("insert into OS_PAGAMENTO (CODIGO, FK_OS, VALOR, SITUACAO) values (2, 1, 20, null)");
    Sql("insert into OS_PAGAMENTO (CODIGO, FK_OS, VALOR, SITUACAO) values (3, 1, 99, 'E')");
    Sql("insert into CRECEBER (CODIGO, VALOR, FKEMPRESA, SITUACAO, FK_OS) values (1, 40, 1, 'C', 1)");
    Sql("insert into CRECEBER (CODIGO, VALOR, FKEMPRESA, SITUACAO, FK_OS) values (2, 20, 1, 'A', 1)");
    EXPECT_EQ(TOSController::TotalRecebidoOS(*dados, 1), D("60"));
    EXPECT_EQ(TOSController::TotalParceladoOS(*dados, 1), D("20"));
    EXPECT_EQ(TOSController::SaldoPendenteOS(*dados, 1), D("20"));
    Sql("insert into OS_PAGAMENTO (CODIGO, FK_OS, VALOR) values (4, 1, 50)");
    EXPECT_EQ(TOSController::SaldoPendenteOS(*dados, 1), D("0"));

    // A line of 30.00 in an order of 100.00: deletable with 70.00 paid, not with 70.01.
    OS(2);
    Sql("update OS_MASTER set TOTAL_GERAL = 100 where CODIGO = 2");
    Item(20, 2, "S", 0, "1", "30");
    Sql("insert into OS_PAGAMENTO (CODIGO, FK_OS, VALOR) values (20, 2, 70)");
    QString msg;
    EXPECT_TRUE(TOSController::PodeExcluirItemOS(*dados, 2, 20, msg)) << msg.toStdString();
    Sql("update OS_PAGAMENTO set VALOR = 70.01 where CODIGO = 20");
    EXPECT_FALSE(TOSController::PodeExcluirItemOS(*dados, 2, 20, msg));
    EXPECT_EQ(msg, QString::fromUtf8("Esta O.S já tem R$ 70,01 recebido ou parcelado.\r\n\r\nExcluir este item deixaria o total "
                                     "da O.S em R$ 70,00, menor que o valor já recebido.\r\nEstorne o recebimento na aba "
                                     "Financeiro antes de excluir o item."));
    EXPECT_TRUE(TOSController::PodeReduzirItemOS(*dados, 2, 20, D("29.99"), msg));  // 99.99 still covers 70.01
    EXPECT_FALSE(TOSController::PodeReduzirItemOS(*dados, 2, 20, D("0"), msg));
    EXPECT_TRUE(msg.contains(QString::fromUtf8("Reduzir este item deixaria o total da O.S em R$ 70,00, menor que o valor já")));
    EXPECT_TRUE(TOSController::PodeReduzirItemOS(*dados, 2, 20, D("30"), msg));  // keeping is always allowed
    EXPECT_TRUE(TOSController::PodeExcluirItemOS(*dados, 2, 0, msg));            // a line not yet saved
    // Billed and cancelled orders refuse first, whatever was paid.
    Sql("update OS_MASTER set SITUACAO = 'I' where CODIGO = 2");
    EXPECT_FALSE(TOSController::PodeExcluirItemOS(*dados, 2, 20, msg));
    EXPECT_TRUE(msg.startsWith(QString::fromUtf8("Esta O.S já está FATURADA")));
    Sql("update OS_MASTER set SITUACAO = 'C' where CODIGO = 2");
    EXPECT_FALSE(TOSController::PodeReduzirItemOS(*dados, 2, 20, D("1"), msg));
    EXPECT_EQ(msg, QString::fromUtf8("Esta O.S está CANCELADA e não aceita mais alteração de itens."));
}

TEST_F(RegrasOS, CamposExtrasNumerosDatasESenhaProtegida) {
    Sql("insert into OS_TIPO_CAMPO (CODIGO, FK_OS_TIPO, NOME, TIPO_DADO) values (901, 1, 'KM_RODADO', 'N')");
    Sql("insert into OS_TIPO_CAMPO (CODIGO, FK_OS_TIPO, NOME, TIPO_DADO) values (902, 1, 'ENTREGA', 'D')");
    Sql("insert into OS_TIPO_CAMPO (CODIGO, FK_OS_TIPO, NOME, TIPO_DADO) values (903, 1, 'SENHA_ACESSO', 'C')");
    OS(1);
    struct Caso {
        int campo;
        const char* tipo;
        QString digitado;
        const char* num;
        const char* data;
    };
    const Caso casos[] = {{901, "N", "1.234", "1.2340", ""},   {901, "N", "12,5", "12.5000", ""},
                          {901, "N", QString::fromUtf8("١٢"), "", ""}, {901, "N", "1e5", "", ""},
                          {901, "N", "123456789012345", "", ""},  {902, "D", "31/02/2026", "", ""},
                          {902, "D", "1/3/2026", "", "2026-03-01"}};
    for (const Caso& c : casos) {
        TOSController::SalvarValorEAV(*dados, 1, c.campo, QLatin1String(c.tipo), c.digitado);
        EXPECT_EQ(Texto(QStringLiteral("select coalesce(VALOR_NUM, '') || '|' || coalesce(VALOR_DATA, '') || '|' || VALOR from "
                                       "OS_CAMPO_VALOR where FK_TIPO_OS_CAMPO = %1")
                            .arg(c.campo)),
                  QStringLiteral("%1|%2|%3").arg(QLatin1String(c.num), QLatin1String(c.data), c.digitado))
            << c.digitado.toStdString();
    }
    EXPECT_EQ(Texto("select count(*) from OS_CAMPO_VALOR"), "2");  // one row per order and field

    TOSController::SalvarValorEAV(*dados, 1, 903, "C", "  1234-abc  ");
    const QString guardado = Texto("select VALOR from OS_CAMPO_VALOR where FK_TIPO_OS_CAMPO = 903");
    EXPECT_TRUE(EhSegredoProtegido(guardado)) << guardado.toStdString();
    EXPECT_FALSE(guardado.contains(QStringLiteral("1234")));
    EXPECT_LE(guardado.size(), 200);
    EXPECT_EQ(TOSController::ValorEAV(*dados, 1, 903), "1234-abc");
    EXPECT_EQ(TOSController::ValorEAV(*dados, 1, 901), "123456789012345");  // other fields read as typed
    // A password too long to fit protected is refused and the old one kept.
    EXPECT_THROW(TOSController::SalvarValorEAV(*dados, 1, 903, "C", QString(150, QLatin1Char('x'))), Excecao);
    EXPECT_EQ(TOSController::ValorEAV(*dados, 1, 903), "1234-abc");
    // A copy of the order keeps the protected value as it is.
    QString msg;
    const int copia = TOSController::ClonarOS(*dados, 1, QStringLiteral("copia"), msg);
    ASSERT_GT(copia, 0) << msg.toStdString();
    EXPECT_EQ(Texto(QStringLiteral("select VALOR from OS_CAMPO_VALOR where FK_OS = %1 and FK_TIPO_OS_CAMPO = 903").arg(copia)),
              guardado);
    EXPECT_EQ(TOSController::ValorEAV(*dados, copia, 903), "1234-abc");
}

TEST_F(RegrasOS, TributoAproximadoPeloNbsOuPeloItemDaLista) {
    Sql("insert into IBPT (CODIGO, TIPO, NACIONALFEDERAL, ESTADUAL, MUNICIPAL) values ('101011000', '1', '13,45', '0', '2.5')");
    Sql("insert into IBPT (CODIGO, TIPO, NACIONALFEDERAL, ESTADUAL, MUNICIPAL) values ('0702', '2', '9', '0', '3')");
    Sql("insert into IBPT (CODIGO, TIPO, NACIONALFEDERAL, ESTADUAL, MUNICIPAL) values ('1401', '2', '0', '0', '0')");
    struct Caso {
        const char *nbs, *lc;
        bool achou;
        const char* fed;
        const char* mun;
    };
    const Caso casos[] = {{"1.0101.10.00", "7.02", true, "13.45", "2.5"}, {"", "7.02", true, "9", "3"},
                          {"", "14.01", false, "0", "0"},                  {"", "", false, "0", "0"}};
    for (const Caso& c : casos) {
        Decimal fed, est, mun;
        EXPECT_EQ(TOSController::TributoAproximadoServico(*dados, QLatin1String(c.nbs), QLatin1String(c.lc), fed, est, mun),
                  c.achou)
            << c.lc;
        EXPECT_EQ(fed, D(c.fed)) << c.lc;
        EXPECT_EQ(mun, D(c.mun)) << c.lc;
    }
}

TEST_F(RegrasOS, EstadoDoFaturamento) {
    OS(1, "F");
    Produto(10, "5");
    Item(1, 1, "P", 10, "1", "10");
    Item(2, 1, "S", 0, "1", "10");
    EXPECT_TRUE(TOSController::FaturamentoPendente(*dados, 1));
    EXPECT_FALSE(TOSController::FaturamentoCompleto(*dados, 1));
    Sql("insert into NFE_MASTER (CODIGO, SITUACAO, NUMERO) values (70, '4', 9)");
    Sql("update OS_MASTER set FK_NFE = 70 where CODIGO = 1");
    Sql("update OS_TIPO set FATURA_NFSE = 'N' where CODIGO = 1");
    // Denied ("4"): neither pending nor complete.
    EXPECT_FALSE(TOSController::FaturamentoPendente(*dados, 1));
    EXPECT_FALSE(TOSController::FaturamentoCompleto(*dados, 1));
    Sql("update NFE_MASTER set SITUACAO = '2' where CODIGO = 70");
    EXPECT_TRUE(TOSController::FaturamentoCompleto(*dados, 1));
    int nota = 0, numero = 0;
    EXPECT_EQ(TOSController::SituacaoNFeDaOS(*dados, 1, nota, numero), "2");
    EXPECT_EQ(numero, 9);
    Sql("delete from NFE_MASTER");
    EXPECT_EQ(TOSController::SituacaoNFeDaOS(*dados, 1, nota, numero), "0");
    EXPECT_EQ(nota, 70);
    Sql("update OS_TIPO set FATURA_NFE = 'N' where CODIGO = 1");
    EXPECT_TRUE(TOSController::FaturamentoCompleto(*dados, 1));
    EXPECT_FALSE(TOSController::FaturamentoPendente(*dados, 1));
}

class PecasNaNFe : public LojaComOS {
protected:
    void SetUp() override {
        LojaComOS::SetUp();
        for (int cfop : {5102, 6102, 5405}) Sql(QStringLiteral("update or insert into CFOP (CODIGO, DESCRICAO) values (%1, 'X') matching (CODIGO)").arg(cfop));
        for (int p : {10, 11, 12}) Produto(p, "50");
        OS(1, "F");
    }
    QString Itens() {
        return Texto("select list(ITEM || ':' || cast(TOTAL as numeric(18,2)) || ':' || DESCONTO || ':' || CFOP, ' ') from (select * from NFE_DETALHE "
                     "order by ITEM)");
    }
};

TEST_F(PecasNaNFe, DescontoRepartidoSoEntreAsLinhasFaturaveis) {
    Item(1, 1, "P", 10, "1", "50");
    Item(2, 1, "P", 0, "1", "100");  // free text: stays out, and so does its share of the discount
    Item(3, 1, "P", 11, "1", "150");
    Item(4, 1, "M", 12, "0", "9");
    Sql("update OS_MASTER set VL_DESC_PECAS = 30 where CODIGO = 1");
    const TResultadoFaturamentoOS r = TOSController::FaturarPecasOS(*dados, 1);
    ASSERT_TRUE(r.Sucesso) << r.Mensagem.toStdString();
    EXPECT_EQ(r.ItensFaturados, 2);
    EXPECT_EQ(r.AvisoNaoFaturaveis, "- ITEM 2\r\n- ITEM 4\r\n");
    EXPECT_EQ(Itens(), "1:50.00:5.00:5102 2:150.00:15.00:5102");
    EXPECT_EQ(Texto("select SUBTOTAL || '|' || DESCONTO || '|' || TOTAL || '|' || CFOP || '|' || SITUACAO from NFE_MASTER"),
              "200.00|20.00|180.00|5102|1");
    EXPECT_EQ(Texto("select FK_NFE from OS_MASTER where CODIGO = 1"), QString::number(r.CodigoNFe));
    EXPECT_EQ(Texto("select count(*) from OS_EVENTO where TIPO = 'FATURAMENTO'"), "1");
    // Billing again is refused: one order, one note.
    const TResultadoFaturamentoOS de_novo = TOSController::FaturarPecasOS(*dados, 1);
    EXPECT_FALSE(de_novo.Sucesso);
    EXPECT_TRUE(de_novo.Mensagem.startsWith("Esta OS ja possui NF-e gerada (codigo ")) << de_novo.Mensagem.toStdString();
    EXPECT_EQ(Texto("select count(*) from NFE_MASTER"), "1");
}

TEST_F(PecasNaNFe, TresTercosDoDescontoEClienteDeOutroEstado) {
    for (int i : {1, 2, 3}) Item(i, 1, "P", 10, "1", "33.33");
    Sql("update OS_MASTER set VL_DESC_PECAS = 10 where CODIGO = 1");
    Sql("update OS_DETALHE set CFOP = '5405' where CODIGO = 1");  // the snapshot taken within the state
    Sql("update PRODUTO set CFOP_EXTERNO = '6102' where CODIGO = 10");
    Sql("update PESSOA set UF = 'SP' where CODIGO = 50");
    const TResultadoFaturamentoOS r = TOSController::FaturarPecasOS(*dados, 1);
    ASSERT_TRUE(r.Sucesso) << r.Mensagem.toStdString();
    EXPECT_EQ(Itens(), "1:33.33:3.33:6102 2:33.33:3.33:6102 3:33.33:3.34:6102");
}

TEST_F(PecasNaNFe, CfopForaDaTabelaEmQualquerItemNaoGravaNada) {
    Item(1, 1, "P", 10, "1", "10");
    Item(2, 1, "P", 11, "1", "10");
    Sql("update PRODUTO set CFOP = '5933' where CODIGO = 11");
    Sql("delete from CFOP where CODIGO = 5933");   // the shop took it off its table
    const TResultadoFaturamentoOS r = TOSController::FaturarPecasOS(*dados, 1);
    EXPECT_FALSE(r.Sucesso);
    EXPECT_EQ(r.Mensagem, "Falha ao gerar a NF-e da OS: CFOP 5933 nao cadastrado na tabela de CFOP (menu Fiscal > CFOP). "
                          "Cadastre-o e fature novamente.");
    EXPECT_EQ(Texto("select count(*) from NFE_MASTER") + Texto("select count(*) from NFE_DETALHE"), "00");
    EXPECT_EQ(Texto("select coalesce(FK_NFE, 0) from OS_MASTER where CODIGO = 1"), "0");
}

TEST_F(PecasNaNFe, ConferenciasAntesDeEscrever) {
    struct Caso {
        const char* ajuste;
        const char* mensagem;
    };
    const Caso casos[] = {
        {"update OS_MASTER set SITUACAO = 'A'", "Somente OS CONCLUIDA pode ser faturada."},
        {"update OS_MASTER set FK_EMPRESA = 2", "A OS pertence a outra empresa. Selecione a empresa da OS antes de faturar."},
        {"update OS_MASTER set FK_CLIENTE = 0", "A NF-e exige cliente identificado. Vincule um cliente (diferente do consumidor "
                                                "padrao) a OS antes de faturar."},
        {"update PESSOA set CNPJ = '123' where CODIGO = 50", "Cliente sem CPF/CNPJ valido no cadastro. Complete o cadastro antes de "
                                                             "faturar."},
        {"update OS_DETALHE set QTD = 0", "Nenhuma peca/material com produto vinculado para faturar. Itens de texto livre nao "
                                          "entram na NF-e."},
        {"update OS_TIPO set FATURA_NFE = 'N'", "O Tipo desta OS nao fatura NF-e (veja o cadastro de Tipos de OS)."},
    };
    for (const Caso& c : casos) {
        Sql("delete from OS_DETALHE");
        Sql("update OS_MASTER set SITUACAO = 'F', FK_EMPRESA = 1, FK_CLIENTE = 50");
        Sql("update PESSOA set CNPJ = '52998224725' where CODIGO = 50");
        Sql("update OS_TIPO set FATURA_NFE = 'S'");
        Item(1, 1, "P", 10, "1", "10");
        Sql(QLatin1String(c.ajuste));
        EXPECT_EQ(TOSController::FaturarPecasOS(*dados, 1).Mensagem, c.mensagem) << c.ajuste;
    }
    EXPECT_EQ(Texto("select count(*) from NFE_MASTER"), "0");
}

class Recorrencia : public LojaComOS {
protected:
    void Contrato(int codigo, int modelo, const char* proxima, int periodo, const char* fim = nullptr) {
        Sql(QStringLiteral("insert into OS_RECORRENCIA (CODIGO, FK_OS_MODELO, DESCRICAO, PERIODICIDADE_DIAS, PROXIMA_DATA, "
                           "DATA_FIM) values (%1, %2, 'PREVENTIVA', %3, '%4', %5)")
                .arg(codigo)
                .arg(modelo)
                .arg(periodo)
                .arg(QLatin1String(proxima), fim ? QStringLiteral("'%1'").arg(QLatin1String(fim)) : QStringLiteral("null")));
    }
    QString Proxima(int contrato) {
        return Texto(QStringLiteral("select PROXIMA_DATA || '|' || ATIVO from OS_RECORRENCIA where CODIGO = %1").arg(contrato));
    }
};

TEST_F(Recorrencia, AtrasadaGeraUmaEPulaOHojeCanceladaFalhaSozinha) {
    Relogio::Congelar(QDateTime(QDate(2026, 4, 25), QTime(9, 0)));
    Produto(10, "5");
    OS(10);
    Sql("update OS_MASTER set DATA_AGENDADA = '2026-03-10', TOTAL_GERAL = 80, FK_STATUS = 1, FK_NFE = 4 where CODIGO = 10");
    Item(1, 10, "P", 10, "1", "80", 60);
    Sql("update OS_DETALHE set ESTOQUE_BAIXADO = 'S' where CODIGO = 1");
    Sql("insert into OS_TECNICO (CODIGO, FK_OS, FK_PESSOA, HORAS) values (1, 10, 60, 3)");
    OS(12, "C");
    OS(13);
    Contrato(1, 10, "2026-03-10", 30);
    Contrato(2, 12, "2026-04-25", 7);
    Contrato(3, 13, "2026-04-25", 0);               // a period of 0 counts as 30
    Contrato(4, 13, "2026-04-01", 30, "2026-04-24"); // ended yesterday
    Contrato(5, 13, "2026-04-26", 30);              // not due yet
    int geradas = 0;
    QString msg;
    EXPECT_FALSE(TOSController::GerarOSRecorrentes(*dados, geradas, msg));
    EXPECT_EQ(geradas, 2);
    EXPECT_EQ(msg, "Contrato 2: OS modelo 12 esta CANCELADA.\r\n");
    EXPECT_EQ(Proxima(1), "2026-05-09|S");
    EXPECT_EQ(Proxima(2), "2026-04-25|S");  // stays due for the next run
    EXPECT_EQ(Proxima(3), "2026-05-25|S");
    EXPECT_EQ(Proxima(4), "2026-04-01|N");
    const QString nova = Texto("select FK_ULTIMA_OS from OS_RECORRENCIA where CODIGO = 1");
    EXPECT_EQ(Texto(QStringLiteral("select SITUACAO || '|' || coalesce(FK_STATUS, 0) || '|' || coalesce(FK_NFE, 0) || '|' || "
                                   "DATA_AGENDADA || '|' || FK_CLIENTE || '|' || DATA_EMISSAO from OS_MASTER where CODIGO = %1")
                        .arg(nova)),
              "A|0|0|2026-03-10|50|2026-04-25");
    EXPECT_EQ(Texto(QStringLiteral("select ESTOQUE_BAIXADO || '|' || FK_FUNCIONARIO || '|' || SITUACAO from OS_DETALHE where "
                                   "FK_OS_MASTER = %1")
                        .arg(nova)),
              "N|60|A");
    EXPECT_EQ(Texto(QStringLiteral("select coalesce(HORAS, 0) || '|' || FK_PESSOA from OS_TECNICO where FK_OS = %1").arg(nova)),
              "0.00|60");
    EXPECT_EQ(Texto(QStringLiteral("select DESCRICAO from OS_EVENTO where FK_OS = %1 and TIPO = 'CRIACAO'").arg(nova)),
              "OS criada pelo contrato de recorrencia 1 \"PREVENTIVA\" (modelo OS 10)");
    EXPECT_EQ(Texto("select count(*) from OS_CHECKLIST_RESP"), "0");  // type GERAL has no checklist
}

TEST_F(Recorrencia, ModeloQueComecaComoOrcamentoGeraAbertaComChecklist) {
    Relogio::Congelar(QDateTime(QDate(2026, 4, 25), QTime(9, 0)));
    const int tipo = Texto("select CODIGO from OS_TIPO where DESCRICAO = 'ASSISTENCIA DE CELULARES'").toInt();
    ASSERT_GT(tipo, 1);
    OS(20, "O", tipo);
    Contrato(1, 20, "2026-04-25", 30);
    int geradas = 0;
    QString msg;
    EXPECT_TRUE(TOSController::GerarOSRecorrentes(*dados, geradas, msg)) << msg.toStdString();
    ASSERT_EQ(geradas, 1);
    const QString nova = Texto("select FK_ULTIMA_OS from OS_RECORRENCIA where CODIGO = 1");
    EXPECT_EQ(Situacao(nova.toInt()), "A");
    EXPECT_EQ(Texto(QStringLiteral("select count(*) from OS_CHECKLIST_RESP where FK_OS = %1").arg(nova)), "5");
    EXPECT_EQ(Proxima(1), "2026-05-25|S");
}
}  // namespace

namespace {
// The item keeps the product's fiscal data of its kind: parts the ICMS side
// (CSOSN under the simple regime), services the ISS side.
TEST_F(RegrasOS, RetratoFiscalDoItemPeloTipo) {
    Produto(10, "5");
    Sql("update PRODUTO set NCM = '84713012', CEST = '2104700', CFOP = '5102', CSOSN = '102', CSTICMS = '000', "
        "COD_SERVICO_LC116 = '14.01', CNAE_SERVICO = '9511800', ALIQ_ISS = 5 where CODIGO = 10");
    OS(1);
    Item(1, 1, "P", 10, "1", "10");
    Item(2, 1, "S", 10, "1", "10");
    Item(3, 1, "P", 0, "1", "10");
    for (int i : {1, 2, 3}) TOSController::SnapshotFiscalItem(*dados, i);
    const char* sql = "select coalesce(NCM, '-') || '|' || coalesce(CST_CSOSN, '-') || '|' || coalesce(COD_SERVICO_LC116, '-') || "
                      "'|' || coalesce(cast(ALIQ_ISS as numeric(9,2)), '-') || '|' || coalesce(ISS_RETIDO, '-') from OS_DETALHE "
                      "where CODIGO = %1";
    EXPECT_EQ(Texto(QString::fromLatin1(sql).arg(1)), "84713012|102|-|-|-");
    EXPECT_EQ(Texto(QString::fromLatin1(sql).arg(2)), "-|-|14.01|5.00|N");
    EXPECT_EQ(Texto(QString::fromLatin1(sql).arg(3)), "-|-|-|-|-");
    Sql("update EMPRESA set CRT = '3'");
    TOSController::SnapshotFiscalItem(*dados, 1);
    EXPECT_EQ(Texto(QString::fromLatin1(sql).arg(1)), "84713012|000|-|-|-");
    EXPECT_FALSE(TOSController::ItemComEstoqueBaixado(*dados, 1));
    Sql("update OS_DETALHE set ESTOQUE_BAIXADO = 'S' where CODIGO = 1");
    EXPECT_TRUE(TOSController::ItemComEstoqueBaixado(*dados, 1));
    EXPECT_FALSE(TOSController::ItemComEstoqueBaixado(*dados, 0));
}

TEST_F(RegrasOS, NFeMortaDesvinculadaLiberaORefaturamento) {
    OS(1, "F");
    Sql("insert into NFE_MASTER (CODIGO, SITUACAO, NUMERO) values (70, '3', 15)");
    Sql("update OS_MASTER set FK_NFE = 70 where CODIGO = 1");
    TOSController::LiberarNFeDaOS(*dados, 1, QStringLiteral("cancelada"));
    EXPECT_EQ(Texto("select coalesce(FK_NFE, 0) from OS_MASTER"), "0");
    EXPECT_EQ(Texto("select DESCRICAO from OS_EVENTO where TIPO = 'FATURAMENTO'"),
              "NF-e 15 (cancelada) desvinculada - OS liberada para refaturamento");
    EXPECT_EQ(Texto("select count(*) from NFE_MASTER"), "1");  // the note itself stays
}
}  // namespace

namespace {
// Contracts that could not be expired generate nothing, and the caller is told.
TEST_F(Recorrencia, FalhaAoDesativarVencidosNaoGeraNemDizSucesso) {
    Relogio::Congelar(QDateTime(QDate(2026, 4, 25), QTime(9, 0)));
    OS(10);
    Contrato(1, 10, "2026-04-25", 30);
    Contrato(2, 10, "2026-04-01", 30, "2026-04-20");
    Sql("create exception EX_TESTE_OS 'recusado pelo teste'");
    Sql("create trigger TRG_TESTE_REC for OS_RECORRENCIA before update as begin exception EX_TESTE_OS; end");
    int geradas = 0;
    QString msg;
    EXPECT_FALSE(TOSController::GerarOSRecorrentes(*dados, geradas, msg));
    EXPECT_EQ(geradas, 0);
    EXPECT_TRUE(msg.startsWith("Contratos vencidos nao foram desativados: ")) << msg.toStdString();
    EXPECT_EQ(Texto("select count(*) from OS_MASTER"), "1");
    EXPECT_FALSE(dados->Transacao.Ativa());
}
}  // namespace
