// The NF-e of a sale return written while the link to the server is cut: the
// write is redone after the reconnection with the number its first attempt
// took, so the series keeps no gap and the note exists once.
#include "core/connection/RecuperacaoDados.h"
#include "core/data/Dados.h"
#include "platform/base/Relogio.h"
#include "platform/db/Script.h"
#include "registers/PessoaDeTeste.h"
#include "sales/devolucao/DevolucaoController.h"
#include "support/Ambiente.h"
#include "support/LojaNoServidor.h"
#include "support/Proxy.h"

#include <atomic>
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE
#include <ostream>

namespace {
const char* const kChaveNFCe = "15260111222333000181650010000000071000000070";

// Sale 7 with its NFC-e, return 3 of two units open, and each NF-e line
// insert taking about a second and a half, so the write is still open when
// the line is cut.
void PrepararLoja(const TParametrosConexao& p) {
    const QString chave = QLatin1String(kChaveNFCe);
    for (const QString& sql : {
             QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, UF, CRT, NFE_SERIE) values (1, 'LOJA', 'PA', 3, '1')"),
             SqlPessoa(50, QStringLiteral("MARIA")),
             QStringLiteral("update or insert into GRUPO (EMPRESA, CODIGO, DESCRICAO, ATIVO) values (1, 1, 'GERAL', 'S') matching "
                            "(EMPRESA, CODIGO)"),
             QStringLiteral("insert into PRODUTO (CODIGO, EMPRESA, DESCRICAO, GRUPO, DT_CADASTRO, QTD_ATUAL, SERVICO, NCM, UNIDADE, "
                            "CODBARRA) values (1, 1, 'CAMISA', 1, '2026-01-01', 10, 'N', '61091000', 'UN', 'SEM GTIN')"),
             QStringLiteral("insert into VENDAS_MASTER (CODIGO, SITUACAO, FKEMPRESA, ID_CLIENTE) values (7, 'F', 1, 50)"),
             QStringLiteral("insert into VENDAS_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL, QTD_DEVOLVIDA) values "
                            "(107, 7, 1, 1, 3, 10, 30, 0)"),
             QStringLiteral("insert into NFCE_MASTER (CODIGO, FK_VENDA, SITUACAO, CHAVE) values (70, 7, 'T', '%1')").arg(chave),
             QStringLiteral("insert into NFCE_DETALHE (CODIGO, FKVENDA, ITEM, ID_PRODUTO, QTD, PRECO, TOTAL, VDESCONTO, OUTROS, CFOP, "
                            "CST, BASE_ICMS, ALIQ_ICMS, VALOR_ICMS, CST_PIS, BASE_PIS_ICMS, ALIQ_PIS_ICMS, VALOR_PIS_ICMS, NCM) values "
                            "(700, 70, 1, 1, 3, 10, 30, 0, 0, '5102', '000', 30, 17, 5.10, '01', 30, 1.65, 0.50, '61091000')"),
             QStringLiteral("update or insert into CFOP (CODIGO, DESCRICAO) values (1202, 'DEVOLUCAO DE VENDA') matching (CODIGO)"),
             QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, FK_VENDA, FK_CLIENTE, DATA, SITUACAO, FKEMPRESA, FK_VENDEDOR) values "
                            "(3, 7, 50, '2026-04-20', 'A', 1, 1)"),
             QStringLiteral("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, ITEM, FK_PRODUTO, FK_DEVOLUCAO_ITEM, QTD_VENDIDA, QTD, "
                            "PRECO, TOTAL, STATUS_RETORNO) values (30, 3, 1, 1, 107, 3, 2, 10, 20, 'REVENDA')")})
        ExecutarNoServidor(p, sql);
    TConexao c;
    c.Params = p;
    c.Conectar();
    ExecutarScript(c, QStringLiteral("set term ^ ;\n"
                                     "create trigger TESTE_NFE_DETALHE_LENTO for NFE_DETALHE before insert as\n"
                                     "  declare variable t0 timestamp;\n"
                                     "begin\n"
                                     "  t0 = cast('NOW' as timestamp);\n"
                                     "  while (datediff(millisecond from t0 to cast('NOW' as timestamp)) < 1500) do t0 = t0;\n"
                                     "end^\n"
                                     "set term ; ^\ncommit;\n"));
    c.Desconectar();
}

struct TCasoReconexao {
    const char* nome;
    // Finalises with the NF-e, or finalises without it and emits it after.
    bool naFinalizacao;
};

class NFeDaDevolucaoComOCorte : public TesteComPasta, public ::testing::WithParamInterface<TCasoReconexao> {};

TEST_P(NFeDaDevolucaoComOCorte, RefeitaDepoisDaReconexaoUsaOMesmoNumero) {
    Relogio::Congelar(QDateTime(QDate(2026, 4, 20), QTime(10, 0)));
    TServidorFirebird servidor;
    servidor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(servidor);
    PrepararLoja(p);
    TProxyTcp proxy(servidor.Porta());
    TDados dados;
    InstalarRecuperacaoESentinela(dados);
    dados.Ganchos.CriarRecuperacao(dados);
    dados.Conexao.EsperaEntreTentativasMs = 20;
    dados.Conexao.Params = p;
    dados.Conexao.Params.Definir(QStringLiteral("Port"), QString::number(proxy.Porta()));
    dados.Conexao.Conectar();
    dados.idEmpresa = 1;
    dados.idUsuario = 1;
    TDevolucaoController controle(dados);
    if (!GetParam().naFinalizacao) controle.FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfTrocaMercadoria, false);

    // Once the first number is taken (committed on its own), the line is cut
    // while the note's line is still being written.
    std::atomic<bool> parar{false}, cortou{false};
    std::thread vigia([&] {
        while (!parar && !cortou) {
            try {
                if (Valor(p, QStringLiteral("select coalesce(max(ULTIMO_NUMERO), 0) from CONTADOR_FISCAL where MODELO = '55'")) ==
                    QLatin1String("1")) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(300));
                    proxy.Cortar();
                    cortou = true;
                }
            } catch (...) {
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    TResultadoDevolucao r;
    try {
        r = GetParam().naFinalizacao ? controle.FinalizarDevolucaoVenda(3, TDestinoFinanceiroDevolucao::dfTrocaMercadoria, true)
                                     : controle.EmitirNFeDevolucaoVenda(3);
    } catch (const std::exception& e) {
        ADD_FAILURE() << MensagemDaExcecao(e).toStdString();
    }
    parar = true;
    vigia.join();
    ASSERT_TRUE(cortou);
    EXPECT_GE(dados.FReconexoes, 1);
    EXPECT_EQ(r.NumeroNFe, 1);
    EXPECT_EQ(Valor(p, QStringLiteral("select (select list(NUMERO) from NFE_MASTER) || '|' || (select ULTIMO_NUMERO from "
                                      "CONTADOR_FISCAL where MODELO = '55') || '|' || (select count(*) from NFE_DETALHE) || '|' || "
                                      "(select SITUACAO || ':' || FK_NFE from DEVOLUCAO_MASTER) || '|' || (select CODIGO from "
                                      "NFE_MASTER) from RDB$DATABASE")),
              QStringLiteral("1|1|1|F:%1|%1").arg(r.CodigoNFe));
    EXPECT_EQ(LinhasDoLog(QStringLiteral("Banco")).filter(QStringLiteral("gravacao atomica refeita depois da reconexao")).size(), 1);
    dados.Conexao.Desconectar();
    Relogio::Soltar();
}

INSTANTIATE_TEST_SUITE_P(Devolucao, NFeDaDevolucaoComOCorte,
                         ::testing::Values(TCasoReconexao{"NaFinalizacao", true}, TCasoReconexao{"EmitidaDepois", false}),
                         [](const auto& info) { return std::string(info.param.nome); });
}  // namespace
