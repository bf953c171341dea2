#include "sales/devolucao/DevolucaoController.h"

#include "checkout/DevolucaoCompraNFe.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "pos/DevolucaoPDV.h"
#include "registers/CreditoCliente.h"
#include "registers/Titulos.h"
#include "registers/Travas.h"

namespace {
const int kTamanhoChave = 44;
}

QString TextoDoDestino(TDestinoFinanceiroDevolucao destino) {
    switch (destino) {
    case TDestinoFinanceiroDevolucao::dfTrocaMercadoria: return QStringLiteral("TROCA MERCADORIA");
    case TDestinoFinanceiroDevolucao::dfDevolveDinheiro: return QStringLiteral("DEVOLVE DINHEIRO");
    case TDestinoFinanceiroDevolucao::dfEstornaParcela: return QStringLiteral("ESTORNA PARCELA");
    case TDestinoFinanceiroDevolucao::dfGeraCredito: return QStringLiteral("GERA CREDITO");
    case TDestinoFinanceiroDevolucao::dfReembolsoCPagar: return QStringLiteral("REEMBOLSO");
    }
    return {};
}

void TResultadoDevolucao::Clear() { *this = TResultadoDevolucao(); }

TDevolucaoController::TDevolucaoController(TDados& dados) : m_dados(dados) {}

// ---------------------------------------------------------------- reads

bool TDevolucaoController::VendaTemDocFiscal(int venda, QString& modelo, QString& chave) {
    modelo.clear();
    chave.clear();
    TConsulta nfe(m_dados.Conexao, QStringLiteral("SELECT TRIM(N.CHAVE) FROM VENDAS_MASTER V JOIN NFE_MASTER N ON "
                                                  "N.CODIGO = V.FK_NFE WHERE V.CODIGO = :V AND N.SITUACAO = '2' AND "
                                                  "CHAR_LENGTH(TRIM(N.CHAVE)) = :TAMANHO"));
    nfe.Param(QStringLiteral("V")) = venda;
    nfe.Param(QStringLiteral("TAMANHO")) = kTamanhoChave;
    nfe.Abrir();
    if (!nfe.Vazia()) {
        modelo = QStringLiteral("NF-e 55");
        chave = nfe.Campo(0).ComoTexto().trimmed();
        return true;
    }
    TConsulta nfce(m_dados.Conexao, QStringLiteral("SELECT FIRST 1 TRIM(CHAVE) FROM NFCE_MASTER WHERE FK_VENDA = :V AND "
                                                   "SITUACAO = 'T' AND CHAR_LENGTH(TRIM(CHAVE)) = :TAMANHO "
                                                   "ORDER BY CODIGO DESC"));
    nfce.Param(QStringLiteral("V")) = venda;
    nfce.Param(QStringLiteral("TAMANHO")) = kTamanhoChave;
    nfce.Abrir();
    if (nfce.Vazia()) return false;
    modelo = QStringLiteral("NFC-e 65");
    chave = nfce.Campo(0).ComoTexto().trimmed();
    return true;
}

bool TDevolucaoController::CompraTemChave(int compra, QString& chave) {
    return DevolucaoCompraNFe::CompraTemChave(m_dados, compra, chave);
}

// One ledger for the payment screen, the returns and the statement.
Decimal TDevolucaoController::SaldoCreditoCliente(int cliente) { return SaldoDoCreditoCliente(m_dados, cliente); }

Decimal TDevolucaoController::Abatimento(const QString& origem, int titulo, TConexao* conexao, const QString& evento,
                                         const QString& texto) {
    if (titulo <= 0) return Decimal(0, 2);
    const QString cabecalho = origem == QLatin1String("V") ? QStringLiteral("DEVOLUCAO_MASTER") : QStringLiteral("DEVOLUCA_COMPRA_M");
    try {
        // The header's table is one of two fixed names, never typed.
        TConsulta q(conexao ? *conexao : m_dados.Conexao,
                    QStringLiteral("SELECT COALESCE(SUM(A.VALOR), 0) FROM DEVOLUCAO_ABATIMENTO A JOIN %1 D ON "
                                   "D.CODIGO = A.FK_DEVOLUCAO WHERE A.ORIGEM = :ORIGEM AND A.FK_TITULO = :T AND "
                                   "D.SITUACAO = 'F'")
                        .arg(cabecalho));
        q.Param(QStringLiteral("ORIGEM")) = origem;
        q.Param(QStringLiteral("T")) = titulo;
        q.Abrir();
        return q.Campo(0).ComoDecimal().Arredondado(2);
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("Financeiro"), evento, texto.arg(titulo).arg(MensagemDaExcecao(e)));
        return Decimal(0, 2);
    }
}

Decimal TDevolucaoController::AbatimentoDeDevolucaoVenda(int titulo, TConexao* conexao) {
    return Abatimento(QStringLiteral("V"), titulo, conexao, QStringLiteral("abatimento de devolucao nao lido"),
                      QStringLiteral("titulo %1: %2"));
}

Decimal TDevolucaoController::AbatimentoDeDevolucaoCompra(int titulo, TConexao* conexao) {
    return Abatimento(QStringLiteral("C"), titulo, conexao, QStringLiteral("abatimento de devolucao de compra nao lido"),
                      QStringLiteral("titulo a pagar %1: %2"));
}

int TDevolucaoController::UtilizarCreditoCliente(int cliente, int venda, const Decimal& valor, int empresa) {
    if (valor <= Decimal()) throw Excecao(QStringLiteral("Valor de credito invalido."));
    if (m_dados.FBlocoAtomico > 0) return LancarUsoDeCredito(m_dados, cliente, venda, valor, empresa);
    int codigo = 0;
    GravarComTrava(m_dados, QStringLiteral("credito do cliente %1 na venda %2").arg(cliente).arg(venda),
                   [&] { codigo = LancarUsoDeCredito(m_dados, cliente, venda, valor, empresa); });
    return codigo;
}

// ---------------------------------------------------------------- shared steps

bool TDevolucaoController::ProdutoEhComposicao(int produto) {
    TConsulta q(m_dados.Conexao, QStringLiteral("SELECT COMPOSICAO FROM PRODUTO WHERE CODIGO = :P"));
    q.Param(QStringLiteral("P")) = produto;
    q.Abrir();
    return !q.Vazia() && q.Campo(0).ComoTexto().trimmed() == QLatin1String("S");
}

void TDevolucaoController::SomarNaColuna(const char* sql, int chave, const Decimal& qtd) {
    TConsulta q(m_dados.Conexao, QLatin1String(sql));
    q.Param(QStringLiteral("Q")) = QVariant::fromValue(qtd);
    q.Param(QStringLiteral("C")) = chave;
    q.Executar();
}

void TDevolucaoController::SomarEstoque(int produto, const Decimal& qtd) {
    SomarNaColuna("UPDATE PRODUTO SET QTD_ATUAL = COALESCE(QTD_ATUAL, 0) + :Q WHERE CODIGO = :C AND "
                  "COALESCE(SERVICO, 'N') = 'N'",
                  produto, qtd);
}

void TDevolucaoController::BaixarEstoque(int produto, const Decimal& qtd) { SomarEstoque(produto, -qtd); }

void TDevolucaoController::SomarEstoqueAvariado(int produto, const Decimal& qtd) {
    SomarNaColuna("UPDATE PRODUTO SET ESTOQUE_AVARIADO = COALESCE(ESTOQUE_AVARIADO, 0) + :Q WHERE CODIGO = :C AND "
                  "COALESCE(SERVICO, 'N') = 'N'",
                  produto, qtd);
}

void TDevolucaoController::AjustarGrade(int grade, const Decimal& qtd) {
    if (grade <= 0) return;
    SomarNaColuna("UPDATE PRODUTO_GRADE SET QTD = COALESCE(QTD, 0) + :Q WHERE CODIGO = :C", grade, qtd);
}

void TDevolucaoController::SomarLote(int lote, const Decimal& qtd) {
    if (lote <= 0) return;
    SomarNaColuna("UPDATE ESTOQUE_LOTE SET QTD = COALESCE(QTD, 0) + :Q WHERE CODIGO = :C", lote, qtd);
}

void TDevolucaoController::RegistrarAcertoEstoque(int produto, const QString& es, const QString& motivo,
                                                  const QString& transacao, const Decimal& qtd) {
    TConsulta q(m_dados.Conexao, QStringLiteral("INSERT INTO ACERTA_ESTOQUE (CODIGO, FKPRODUTO, DATA, E_S, QTD_F, QTD_A, "
                                                "TRANSACAO, MOTIVO) VALUES (:CODIGO, :PRODUTO, :DATA, :ES, 0, :QTD, "
                                                ":TRANSACAO, :MOTIVO)"));
    q.Param(QStringLiteral("CODIGO")) =
        m_dados.Numerador(QStringLiteral("ACERTA_ESTOQUE"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    q.Param(QStringLiteral("PRODUTO")) = produto;
    q.Param(QStringLiteral("DATA")) = Relogio::Agora().date();
    q.Param(QStringLiteral("ES")) = es;
    q.Param(QStringLiteral("QTD")) = QVariant::fromValue(qtd);
    q.Param(QStringLiteral("TRANSACAO")) = transacao.left(40);
    q.Param(QStringLiteral("MOTIVO")) = motivo.left(255);
    q.Executar();
}

QString TDevolucaoController::UFDaPessoa(int pessoa) {
    TConsulta q(m_dados.Conexao, QStringLiteral("SELECT UF FROM PESSOA WHERE CODIGO = :P"));
    q.Param(QStringLiteral("P")) = pessoa;
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
}

bool TDevolucaoController::CFOPCadastrado(const QString& cfop) {
    bool ok = false;
    const int codigo = cfop.trimmed().toInt(&ok);
    TConsulta q(m_dados.Conexao, QStringLiteral("SELECT 1 FROM CFOP WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = ok ? codigo : 0;
    q.Abrir();
    return !q.Vazia();
}

void TDevolucaoController::RecalcularQtdDevolvidaVenda(int devolucao) { ::RecalcularQtdDevolvidaVenda(m_dados, devolucao); }

void TDevolucaoController::RecalcularQtdDevolvidaCompra(int devolucao) {
    TConsulta q(m_dados.Conexao, QStringLiteral(
        "UPDATE COMPRA_ITENS C SET C.QTD_DEVOLVIDA = (SELECT COALESCE(SUM(L.QTD_DEVOLVIDA), 0) FROM DEVOLUCAO_COMPRA_D L "
        "JOIN DEVOLUCA_COMPRA_M M ON M.CODIGO = L.FK_DEVOLUCAO_COMPRA_M WHERE L.FK_COMPRA_ITEM = C.ID AND "
        "M.SITUACAO IN ('A', 'F')) WHERE C.ID IN (SELECT FK_COMPRA_ITEM FROM DEVOLUCAO_COMPRA_D WHERE "
        "FK_DEVOLUCAO_COMPRA_M = :D)"));
    q.Param(QStringLiteral("D")) = devolucao;
    q.Executar();
}

void InstalarAbatimentoDeDevolucaoVenda() {
    AbatimentoDeDevolucaoVenda() = [](TDados& d, int titulo) {
        return TDevolucaoController(d).AbatimentoDeDevolucaoVenda(titulo);
    };
}
