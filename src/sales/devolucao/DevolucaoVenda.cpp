// Finalising and cancelling a sale return: the goods back into stock, the
// money settled by the chosen destination and, on request, the NF-e of
// return drafted, all in one write; the cancellation undoes each effect.
#include "catalog/SerieProduto.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "registers/CreditoCliente.h"
#include "registers/Travas.h"
#include "sales/devolucao/DevolucaoController.h"
#include "sales/devolucao/PassosDevolucao.h"

using namespace PassosDevolucao;

namespace {
const QString kNaoFinalizada = QStringLiteral("Devolucao NAO finalizada (nenhum dado foi gravado): ");
const QString kEstornoNaoAplicado = QStringLiteral("Estorno NAO aplicado (nenhum dado foi gravado): ");
const QString kTransacaoAtiva =
    QStringLiteral("Ja existe transacao ativa na conexao; feche a operacao pendente antes de finalizar a devolucao.");
const QString kTransacaoAtivaCurta = QStringLiteral("Ja existe transacao ativa na conexao.");

QString N(int n) { return QString::number(n); }

bool ExigeTitular(TDestinoFinanceiroDevolucao d) {
    return d == TDestinoFinanceiroDevolucao::dfEstornaParcela || d == TDestinoFinanceiroDevolucao::dfGeraCredito ||
           d == TDestinoFinanceiroDevolucao::dfReembolsoCPagar;
}

// One line of a return as the stock steps read it.
struct TLinhaEstoque {
    int produto = 0, grade = 0, lote = 0, itemVenda = 0;
    Decimal qtd;
    QString status;
};

std::vector<TLinhaEstoque> LinhasDeEstoque(TDados& d, int devolucao) {
    TConsulta q(d.Conexao, QStringLiteral(
        "SELECT COALESCE(L.FK_PRODUTO, V.ID_PRODUTO), L.QTD, COALESCE(L.FK_GRADE, 0), COALESCE(L.FK_LOTE, V.FK_LOTE, 0), "
        "L.STATUS_RETORNO, COALESCE(L.FK_DEVOLUCAO_ITEM, 0) FROM DEVOLUCAO_DETALHE L LEFT JOIN VENDAS_DETALHE V ON V.CODIGO = "
        "L.FK_DEVOLUCAO_ITEM WHERE L.FK_DEVOLUCAO = :D AND L.QTD > 0 ORDER BY L.CODIGO"));
    q.Param(QStringLiteral("D")).ComoInteiro(devolucao);
    q.Abrir();
    std::vector<TLinhaEstoque> r;
    for (; !q.Eof(); q.Proximo()) {
        TLinhaEstoque l;
        l.produto = Int(q.Campo(0));
        l.qtd = Dec(q.Campo(1));
        l.grade = Int(q.Campo(2));
        l.lote = Int(q.Campo(3));
        l.status = Txt(q.Campo(4));
        if (l.status.isEmpty()) l.status = QStringLiteral("REVENDA");
        l.itemVenda = Int(q.Campo(5));
        r.push_back(l);
    }
    return r;
}

// The components of a composition with their quantity per unit.
std::vector<std::pair<int, Decimal>> Componentes(TDados& d, int produto) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT ID_PRODUTO, COALESCE(QUANTIDADE, 0) FROM PRODUTO_COMPOSICAO WHERE FK_PRODUTO = :P "
                                          "ORDER BY ID_PRODUTO"));
    q.Param(QStringLiteral("P")).ComoInteiro(produto);
    q.Abrir();
    std::vector<std::pair<int, Decimal>> r;
    for (; !q.Eof(); q.Proximo()) r.emplace_back(Int(q.Campo(0)), Dec(q.Campo(1)));
    return r;
}

void Executar(TDados& d, const QString& sql, const std::function<void(TConsulta&)>& params) {
    TConsulta q(d.Conexao, sql);
    params(q);
    q.Executar();
}
}  // namespace

void TDevolucaoController::ExigirConexaoLivre(const QString& mensagem) {
    if (m_dados.Transacao.Ativa()) throw Excecao(mensagem);
}

int TDevolucaoController::EmpresaAtual(int daDevolucao) const {
    return m_dados.idEmpresa > 0 ? m_dados.idEmpresa : daDevolucao;
}

// ---------------------------------------------------------------- finalise

TResultadoDevolucao TDevolucaoController::FinalizarDevolucaoVenda(int devolucao, TDestinoFinanceiroDevolucao destino,
                                                                   bool emitirNFe) {
    TResultadoDevolucao r;
    r.Clear();
    m_boletosBaixados.clear();
    int venda = 0, cliente = 0, empresa = 0, vendedor = 0;
    {
        TConsulta h(m_dados.Conexao, QStringLiteral("SELECT SITUACAO, FK_VENDA, FK_CLIENTE, FKEMPRESA, FK_VENDEDOR FROM "
                                                    "DEVOLUCAO_MASTER WHERE CODIGO = :D"));
        h.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        h.Abrir();
        if (h.Vazia()) throw Excecao(QStringLiteral("Devolucao ") + N(devolucao) + QStringLiteral(" nao encontrada."));
        if (Txt(h.Campo(0)) != QLatin1String("A")) throw Excecao(QStringLiteral("Somente devolucao ABERTA pode ser finalizada."));
        venda = Int(h.Campo(1));
        cliente = Int(h.Campo(2));
        empresa = Int(h.Campo(3));
        vendedor = Int(h.Campo(4));
    }
    if (venda < 1)
        throw Excecao(QStringLiteral("Devolucao sem venda de origem vinculada (rastreabilidade obrigatoria). Use o botao "
                                     "Importar Venda."));
    if (ExigeTitular(destino)) {
        TConsulta p(m_dados.Conexao, QStringLiteral("SELECT FIRST 1 COALESCE(CLIENTE_PADRAO, 0) FROM VENDAS_PARAMETROS WHERE "
                                                    "EMPRESA = :E"));
        p.Param(QStringLiteral("E")).ComoInteiro(empresa);
        p.Abrir();
        // Without a default customer there is no consumer standing for everybody.
        if (!p.Vazia() && Int(p.Campo(0)) > 0 && Int(p.Campo(0)) == cliente)
            throw Excecao(QStringLiteral(
                "O destino financeiro escolhido exige CLIENTE IDENTIFICADO: credito, reembolso ou estorno de parcela em nome do "
                "consumidor final nao tem titular. Use o botao F8 | Identificar na tela de devolucao."));
    }
    Decimal dinheiroRecebido;
    {
        TConsulta v(m_dados.Conexao, QStringLiteral("SELECT SITUACAO, DINHEIRO, TROCO FROM VENDAS_MASTER WHERE CODIGO = :V"));
        v.Param(QStringLiteral("V")).ComoInteiro(venda);
        v.Abrir();
        if (v.Vazia()) throw Excecao(QStringLiteral("Venda de origem ") + N(venda) + QStringLiteral(" nao encontrada."));
        if (Txt(v.Campo(0)) != QLatin1String("F")) throw Excecao(QStringLiteral("Venda de origem nao esta FINALIZADA."));
        dinheiroRecebido = Dec(v.Campo(1)) - Dec(v.Campo(2));
    }
    Decimal total;
    {
        TConsulta t(m_dados.Conexao, QStringLiteral("SELECT COUNT(*), COALESCE(SUM(TOTAL), 0), SUM(CASE WHEN FK_DEVOLUCAO_ITEM IS "
                                                    "NULL THEN 1 ELSE 0 END) FROM DEVOLUCAO_DETALHE WHERE FK_DEVOLUCAO = :D AND "
                                                    "QTD > 0"));
        t.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        t.Abrir();
        if (Int(t.Campo(0)) == 0) throw Excecao(QStringLiteral("Informe a quantidade a devolver em ao menos um item."));
        total = Dec(t.Campo(1));
        if (Int(t.Campo(2)) > 0)
            throw Excecao(QStringLiteral("Ha item digitado sem vinculo com a venda de origem (ID_ITEM_ORIGEM). Remova-o e use o "
                                         "Importar Venda."));
    }
    {
        TConsulta s(m_dados.Conexao, QStringLiteral(
            "SELECT V.ID_PRODUTO, COALESCE(V.QTD, 0), (SELECT COALESCE(SUM(L.QTD), 0) FROM DEVOLUCAO_DETALHE L JOIN "
            "DEVOLUCAO_MASTER M ON M.CODIGO = L.FK_DEVOLUCAO WHERE L.FK_DEVOLUCAO_ITEM = V.CODIGO AND M.SITUACAO IN ('A', 'F')) "
            "FROM VENDAS_DETALHE V WHERE V.FKVENDA = :V ORDER BY V.CODIGO"));
        s.Param(QStringLiteral("V")).ComoInteiro(venda);
        s.Abrir();
        for (; !s.Eof(); s.Proximo())
            if (Dec(s.Campo(2)) > Dec(s.Campo(1)) + kFolgaQtd)
                throw Excecao(QStringLiteral("Produto ") + N(Int(s.Campo(0))) +
                              QStringLiteral(": quantidade a devolver excede o saldo devolvivel da venda."));
    }
    if (emitirNFe) {
        QString modelo, chave;
        if (!VendaTemDocFiscal(venda, modelo, chave))
            throw Excecao(QStringLiteral("Venda sem documento fiscal autorizado. Finalize sem emissao de NFe (estorno interno)."));
        if (cliente < 1) throw Excecao(QStringLiteral("NFe de devolucao exige cliente identificado na devolucao."));
    }
    if ((destino == TDestinoFinanceiroDevolucao::dfGeraCredito || destino == TDestinoFinanceiroDevolucao::dfReembolsoCPagar) &&
        cliente < 1)
        throw Excecao(QStringLiteral("Credito/Reembolso exige cliente identificado."));
    if (destino == TDestinoFinanceiroDevolucao::dfDevolveDinheiro) {
        if (dinheiroRecebido <= Decimal())
            throw Excecao(QStringLiteral("Venda nao foi recebida em dinheiro; use Gera Credito ou Reembolso."));
        if (total > dinheiroRecebido + kMeioCentavo)
            throw Excecao(QStringLiteral("Valor devolvido maior que o valor pago em dinheiro (R$") + Dinheiro(dinheiroRecebido) +
                          QStringLiteral(")."));
    }
    const Decimal valor = total.Arredondado(2);

    FSaiuNoCaixaGeral = false;
    QString plano;
    if (destino == TDestinoFinanceiroDevolucao::dfEstornaParcela) {
        ExigirConexaoLivre(kTransacaoAtiva);
        plano = PlanejarAbatimentoVenda(venda, valor);
        // The bank cannot be rolled back: its write-offs come before the write.
        BaixarBoletosAbatidos(devolucao, plano, r);
    }
    ExigirConexaoLivre(kTransacaoAtiva);

    int numeroNFe = 0, credito = 0, reembolso = 0, nfe = 0;
    QString serieNFe;
    try {
        m_dados.GravarAtomico(QStringLiteral("finalizar a devolucao %1").arg(devolucao), [&] {
            // The NF-e number a first attempt took stays for the attempt redone after a reconnection.
            credito = reembolso = nfe = 0;
            r.ValorAbatidoParcelas = r.ValorCredito = r.ValorReembolso = r.ValorCaixa = Decimal(0, 2);
            FSaiuNoCaixaGeral = false;
            // The header locked first: a second terminal finalising the same
            // return waits here and then finds it no longer open.
            TConsulta trava(m_dados.Conexao, QStringLiteral("UPDATE DEVOLUCAO_MASTER SET SITUACAO = SITUACAO WHERE CODIGO = :D "
                                                            "AND SITUACAO = 'A'"));
            trava.Param(QStringLiteral("D")).ComoInteiro(devolucao);
            trava.Executar();
            if (trava.RegistrosAfetados() == 0) throw Excecao(QStringLiteral("Somente devolucao ABERTA pode ser finalizada."));
            RetornarEstoqueVenda(devolucao);
            switch (destino) {
            case TDestinoFinanceiroDevolucao::dfTrocaMercadoria: break;
            case TDestinoFinanceiroDevolucao::dfDevolveDinheiro:
                LancarSaidaCaixa(devolucao, empresa, venda, valor);
                r.ValorCaixa = valor;
                break;
            case TDestinoFinanceiroDevolucao::dfEstornaParcela: {
                QString lista;
                r.ValorAbatidoParcelas = AbaterParcelasVenda(venda, devolucao, valor, lista);
                if (lista != plano)
                    throw Excecao(QString::fromUtf8(
                        "As parcelas da venda mudaram durante a devolução (outro terminal?). Finalize de novo."));
                const Decimal excedente = valor - r.ValorAbatidoParcelas;
                if (excedente > kMeioCentavo) {
                    if (cliente < 1)
                        throw Excecao(QStringLiteral("Parcelas em aberto (R$") + Dinheiro(r.ValorAbatidoParcelas) +
                                      QStringLiteral(") nao cobrem o valor devolvido; identifique o cliente na devolucao para "
                                                     "gerar credito do excedente."));
                    credito = GerarCreditoCliente(cliente, empresa, excedente, devolucao);
                    r.ValorCredito = excedente;
                }
                break;
            }
            case TDestinoFinanceiroDevolucao::dfGeraCredito:
                credito = GerarCreditoCliente(cliente, empresa, valor, devolucao);
                r.ValorCredito = valor;
                break;
            case TDestinoFinanceiroDevolucao::dfReembolsoCPagar:
                reembolso = GerarReembolsoCPagar(cliente, empresa, valor, devolucao);
                r.ValorReembolso = valor;
                break;
            }
            if (emitirNFe) nfe = MontarNFeDevolucaoVenda(devolucao, venda, cliente, empresa, vendedor, numeroNFe, serieNFe);
            const QDateTime agora = Relogio::Agora();
            Executar(m_dados, QStringLiteral("UPDATE DEVOLUCAO_MASTER SET SITUACAO = 'F', TIPO_DEVOLUCAO = :TIPO, TOTAL = :T, FK_NFE = :NFE, FK_CREDITO = "
                                             ":CRED, FK_CPAGAR = :CP, DATA_FINALIZACAO = :DATA, HORA_FINALIZACAO = :HORA, "
                                             "FK_USUARIO_FINALIZACAO = :U WHERE CODIGO = :D"),
                     [&](TConsulta& u) {
                         // The cancellation undoes by this text: it is the destination applied.
                         u.Param(QStringLiteral("TIPO")).ComoTexto(TextoDoDestino(destino));
                         u.Param(QStringLiteral("T")).ComoDecimal(valor);
                         for (const auto& [nome, chave] : {std::pair{"NFE", nfe}, {"CRED", credito}, {"CP", reembolso}}) {
                             if (chave > 0) u.Param(QLatin1String(nome)).ComoInteiro(chave);
                             else u.Param(QLatin1String(nome)).Nulo();
                         }
                         u.Param(QStringLiteral("DATA")).ComoData(agora.date());
                         u.Param(QStringLiteral("HORA")) = agora.time();
                         u.Param(QStringLiteral("U")).ComoInteiro(m_dados.idUsuario);
                         u.Param(QStringLiteral("D")).ComoInteiro(devolucao);
                     });
            Executar(m_dados, QStringLiteral("DELETE FROM DEVOLUCAO_DETALHE WHERE FK_DEVOLUCAO = :D AND COALESCE(QTD, 0) = 0"),
                     [&](TConsulta& u) { u.Param(QStringLiteral("D")).ComoInteiro(devolucao); });
        });
    } catch (const std::exception& e) {
        QString aviso;
        DevolverNumeroNFe(numeroNFe, serieNFe, EmpresaAtual(empresa), aviso);
        QString mensagem = kNaoFinalizada + MensagemDaExcecao(e) + aviso;
        // The bank's write-offs stayed: the user must know which boletos are gone.
        if (!m_boletosBaixados.isEmpty())
            mensagem += QStringLiteral("\n\nO boleto da(s) parcela(s) ") + m_boletosBaixados.join(QStringLiteral(", ")) +
                        QString::fromUtf8(" já foi baixado no banco: se mudar o destino, emita outro pelo F7 do Contas a Receber.");
        LogErro(QStringLiteral("Devolucao"), QStringLiteral("devolucao nao finalizada"),
                QStringLiteral("devolucao %1: %2").arg(devolucao).arg(MensagemDaExcecao(e)));
        throw Excecao(mensagem);
    }

    r.ValorDevolucao = valor;
    r.CodigoNFe = nfe;
    r.NumeroNFe = numeroNFe;
    r.SerieNFe = serieNFe;
    r.SaiuNoCaixaGeral = FSaiuNoCaixaGeral;
    QString& s = r.Resumo;
    s += QStringLiteral("\nValor devolvido: R$") + Dinheiro(valor);
    if (r.ValorAbatidoParcelas > Decimal()) s += QStringLiteral("\nAbatido nas parcelas em aberto: R$") + Dinheiro(r.ValorAbatidoParcelas);
    if (r.BoletosBaixados > 0) s += QStringLiteral("\nBoleto(s) da(s) parcela(s) baixado(s) no banco: ") + N(r.BoletosBaixados);
    if (!r.AvisoBoleto.isEmpty()) s += QString::fromUtf8("\nATENÇÃO:") + r.AvisoBoleto;
    if (r.ValorCredito > Decimal()) s += QStringLiteral("\nCredito gerado para o cliente: R$") + Dinheiro(r.ValorCredito);
    if (r.ValorReembolso > Decimal()) s += QStringLiteral("\nTitulo de reembolso no Contas a Pagar: R$") + Dinheiro(r.ValorReembolso);
    if (r.ValorCaixa > Decimal()) s += QStringLiteral("\nSaida de caixa (dinheiro): R$") + Dinheiro(r.ValorCaixa);
    if (r.SaiuNoCaixaGeral)
        s += QStringLiteral("\nATENCAO: sem caixa aberto, a saida entrou no caixa GERAL e nao na gaveta do operador.");
    if (nfe > 0)
        s += QStringLiteral("\nNF-e de devolucao gerada: No.") + N(numeroNFe) + QStringLiteral(" serie ") + serieNFe +
             QStringLiteral(" (ABERTA - transmita pela tela de NFe).");
    LogInfo(QStringLiteral("Devolucao"), QStringLiteral("devolucao finalizada"),
            QStringLiteral("devolucao %1 | venda %2 | %3 | total %4").arg(devolucao).arg(venda).arg(TextoDoDestino(destino), Dinheiro(valor)));
    return r;
}

void TDevolucaoController::RetornarEstoqueVenda(int devolucao) {
    const QString numero = N(devolucao);
    for (const TLinhaEstoque& l : LinhasDeEstoque(m_dados, devolucao)) {
        const bool revenda = l.status == QLatin1String("REVENDA");
        const auto componentes = ProdutoEhComposicao(l.produto) ? Componentes(m_dados, l.produto)
                                                                : std::vector<std::pair<int, Decimal>>{};
        auto somar = [&](int produto, const Decimal& q) {
            if (revenda) SomarEstoque(produto, q);
            else SomarEstoqueAvariado(produto, q);
        };
        if (ProdutoEhComposicao(l.produto))
            for (const auto& [componente, qtd] : componentes) somar(componente, qtd * l.qtd);
        else
            somar(l.produto, l.qtd);
        if (revenda) {
            AjustarGrade(l.grade, l.qtd);
            SomarLote(l.lote, l.qtd);
        }
        RegistrarAcertoEstoque(l.produto, QStringLiteral("E"), QStringLiteral("DEVOLUCAO DE VENDA - RETORNO: ") + l.status,
                               QStringLiteral("DEV.VENDA ") + numero, l.qtd);
        if (!revenda)
            RegistrarAcertoEstoque(l.produto, QStringLiteral("S"),
                                   QStringLiteral("DEVOLUCAO DE VENDA - ") + l.status + QStringLiteral(" P/ ESTOQUE AVARIADO"),
                                   QStringLiteral("PERDAS DEV.VENDA ") + numero, l.qtd);
        if (l.itemVenda > 0) TSerieProduto::DevolverSerieDoItem(m_dados, l.itemVenda, !revenda);
    }
    RecalcularQtdDevolvidaVenda(devolucao);
}

// The open receivables of the sale, last instalment first, each taking what
// is left of the value up to its balance.
QString TDevolucaoController::PlanejarAbatimentoVenda(int venda, const Decimal& valor) {
    TConsulta q(m_dados.Conexao, QStringLiteral("SELECT CODIGO, VL_RESTANTE FROM CRECEBER WHERE FK_VENDA = :V AND VL_RESTANTE > 0 "
                                                "ORDER BY DTVENCIMENTO DESC, CODIGO DESC"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    QString lista;
    Decimal resta = valor;
    for (; !q.Eof() && resta > kMeioCentavo; q.Proximo()) {
        const Decimal a = qMin(resta, Dec(q.Campo(1)));
        lista += QStringLiteral("%1=%2;").arg(Int(q.Campo(0))).arg(a.ComEscala(2).ParaTexto());
        resta -= a;
    }
    return lista;
}

namespace {
const char* const kReceberAbertosDaVenda =
    "SELECT CODIGO, VL_RESTANTE, HISTORICO FROM CRECEBER WHERE FK_VENDA = :O AND VL_RESTANTE > 0 ORDER BY DTVENCIMENTO DESC, "
    "CODIGO DESC WITH LOCK";
}  // namespace

Decimal TDevolucaoController::AbaterParcelasVenda(int venda, int devolucao, const Decimal& valor, QString& lista) {
    lista.clear();
    return AbaterTitulos({"CRECEBER", kReceberAbertosDaVenda, "VRECEBIDO", "V", QStringLiteral(" *DEV.") + N(devolucao)}, venda,
                         devolucao, valor, &lista);
}

// The open titles of the origin, last due first, abated until the value is
// used up: each one's discount, balance, settled state and history in one
// update, and its abatement row for the reversal. Locked as read: another
// terminal settling one of these titles waits. `lista` (when given) gets
// "title=amount;" per title abated.
Decimal TDevolucaoController::AbaterTitulos(const TTitulosAbatidos& t, int origem, int devolucao, const Decimal& valor,
                                            QString* lista) {
    const QString tabela = QLatin1String(t.tabela), pago = QLatin1String(t.pago);
    TConsulta q(m_dados.Conexao, QString::fromLatin1(t.abertosDaOrigem));
    q.Param(QStringLiteral("O")).ComoInteiro(origem);
    q.Abrir();
    Decimal resta = valor, abatido(0, 2);
    for (; !q.Eof() && resta > kMeioCentavo; q.Proximo()) {
        const int titulo = Int(q.Campo(0));
        const Decimal a = qMin(resta, Dec(q.Campo(1)));
        Executar(m_dados, QStringLiteral(
                     "UPDATE %1 SET DESCONTO = COALESCE(DESCONTO, 0) + :A, VL_RESTANTE = MAXVALUE(0, VALOR + COALESCE(JUROS, 0) "
                     "- (COALESCE(DESCONTO, 0) + :A2) - COALESCE(%2, 0)), SITUACAO = CASE WHEN VALOR + COALESCE(JUROS, 0) - "
                     "(COALESCE(DESCONTO, 0) + :A3) - COALESCE(%2, 0) <= 0.005 THEN 'T' ELSE SITUACAO END, HISTORICO = :H "
                     "WHERE CODIGO = :T").arg(tabela, pago),
                 [&](TConsulta& u) {
                     for (const char* p : {"A", "A2", "A3"}) u.Param(QLatin1String(p)).ComoDecimal(a);
                     u.Param(QStringLiteral("H")).ComoTexto(HistoricoComMarca(Txt(q.Campo(2)), t.marca));
                     u.Param(QStringLiteral("T")).ComoInteiro(titulo);
                 });
        Executar(m_dados, QStringLiteral("INSERT INTO DEVOLUCAO_ABATIMENTO (CODIGO, ORIGEM, FK_DEVOLUCAO, FK_TITULO, VALOR) VALUES "
                                         "(:C, :ORIGEM, :D, :T, :A)"),
                 [&](TConsulta& u) {
                     u.Param(QStringLiteral("C")).ComoInteiro(
                         m_dados.Numerador(QStringLiteral("DEVOLUCAO_ABATIMENTO"), QStringLiteral("CODIGO"), QStringLiteral("N")));
                     u.Param(QStringLiteral("ORIGEM")).ComoTexto(QLatin1String(t.origem));
                     u.Param(QStringLiteral("D")).ComoInteiro(devolucao);
                     u.Param(QStringLiteral("T")).ComoInteiro(titulo);
                     u.Param(QStringLiteral("A")).ComoDecimal(a);
                 });
        if (lista) *lista += QStringLiteral("%1=%2;").arg(titulo).arg(a.ComEscala(2).ParaTexto());
        resta -= a;
        abatido += a;
    }
    return abatido;
}

int TDevolucaoController::GerarCreditoCliente(int cliente, int empresa, const Decimal& valor, int devolucao) {
    const int codigo = m_dados.Numerador(QStringLiteral("CLIENTE_CREDITO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    const QDateTime agora = Relogio::Agora();
    Executar(m_dados, QStringLiteral("INSERT INTO CLIENTE_CREDITO (CODIGO, FK_CLIENTE, FKEMPRESA, DATA, HORA, TIPO, VALOR, "
                                     "FK_DEVOLUCAO, FK_USUARIO, HISTORICO) VALUES (:C, :CLI, :E, :DATA, :HORA, 'G', :V, :D, :U, :H)"),
             [&](TConsulta& u) {
                 u.Param(QStringLiteral("C")).ComoInteiro(codigo);
                 u.Param(QStringLiteral("CLI")).ComoInteiro(cliente);
                 u.Param(QStringLiteral("E")).ComoInteiro(empresa);
                 u.Param(QStringLiteral("DATA")).ComoData(agora.date());
                 u.Param(QStringLiteral("HORA")) = agora.time();
                 u.Param(QStringLiteral("V")).ComoDecimal(valor);
                 u.Param(QStringLiteral("D")).ComoInteiro(devolucao);
                 u.Param(QStringLiteral("U")).ComoInteiro(m_dados.idUsuario);
                 u.Param(QStringLiteral("H")).ComoTexto(QStringLiteral("CREDITO GERADO PELA DEVOLUCAO No.") + N(devolucao));
             });
    return codigo;
}

int TDevolucaoController::GerarReembolsoCPagar(int cliente, int empresa, const Decimal& valor, int devolucao) {
    const int codigo = m_dados.Numerador(QStringLiteral("CPAGAR"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    const QDate hoje = Relogio::Agora().date();
    Executar(m_dados, QStringLiteral("INSERT INTO CPAGAR (CODIGO, DATA, FKFORNECE, DOC, VALOR, DTVENCIMENTO, HISTORICO, VLPAGO, "
                                     "VL_RESTANTE, SITUACAO, FKEMPRESA, FK_USUARIO) VALUES (:C, :DATA, :F, :DOC, :V, :DATA2, :H, 0, "
                                     ":V2, 'A', :E, :U)"),
             [&](TConsulta& u) {
                 u.Param(QStringLiteral("C")).ComoInteiro(codigo);
                 u.Param(QStringLiteral("DATA")).ComoData(hoje);
                 u.Param(QStringLiteral("DATA2")).ComoData(hoje);
                 u.Param(QStringLiteral("F")).ComoInteiro(cliente);
                 u.Param(QStringLiteral("DOC")).ComoTexto(QStringLiteral("DEV.") + N(devolucao));
                 u.Param(QStringLiteral("V")).ComoDecimal(valor);
                 u.Param(QStringLiteral("V2")).ComoDecimal(valor);
                 u.Param(QStringLiteral("H")).ComoTexto((QStringLiteral("REEMBOLSO DEVOLUCAO No.") + N(devolucao)).left(50));
                 u.Param(QStringLiteral("E")).ComoInteiro(empresa);
                 u.Param(QStringLiteral("U")).ComoInteiro(m_dados.idUsuario);
             });
    return codigo;
}

bool TDevolucaoController::CaixaAbertoDoUsuario(int& conta, int& lote) {
    TConsulta q(m_dados.Conexao, QStringLiteral("SELECT FIRST 1 CODIGO, COALESCE(LOTE, 0) FROM CONTAS WHERE ID_USUARIO = :U AND "
                                                "SITUACAO = 'A' ORDER BY CODIGO"));
    q.Param(QStringLiteral("U")).ComoInteiro(m_dados.idUsuario);
    q.Abrir();
    if (q.Vazia()) return false;
    conta = Int(q.Campo(0));
    lote = Int(q.Campo(1));
    return true;
}

void TDevolucaoController::LancarSaidaCaixa(int devolucao, int empresa, int venda, const Decimal& valor) {
    int conta = 0, loteDaConta = 0;
    if (m_dados.idCaixa < 1 && CaixaAbertoDoUsuario(conta, loteDaConta)) {
        m_dados.idCaixa = conta;
        if (m_dados.Lote < 1) m_dados.Lote = loteDaConta;
    }
    const int lote = m_dados.vidLote >= 1 ? m_dados.vidLote : m_dados.Lote;
    int plano = 0, caixaGeral = 0, fpgDinheiro = 0;
    {
        TConsulta e(m_dados.Conexao, QStringLiteral("SELECT ID_PLANO_CONTA_DEVOLUCAO, ID_CAIXA_GERAL, COD_FPG_DINHEIRO FROM EMPRESA "
                                                    "WHERE CODIGO = :E"));
        e.Param(QStringLiteral("E")).ComoInteiro(EmpresaAtual(empresa));
        e.Abrir();
        if (!e.Vazia()) {
            plano = Int(e.Campo(0));
            caixaGeral = Int(e.Campo(1));
            fpgDinheiro = Int(e.Campo(2));
        }
    }
    const QDateTime agora = Relogio::Agora();
    Executar(m_dados, QStringLiteral("INSERT INTO CAIXA (CODIGO, EMISSAO, EMPRESA, DOC, HISTORICO, ENTRADA, SAIDA, HORA_EMISSAO, "
                                     "ID_USUARIO, FKPLANO, FKCONTA, FPG, FK_DEVOLUCAO, TRANSFERENCIA, TIPO_MOVIMENTO, ID_SUBCAIXA) "
                                     "VALUES (:C, :DATA, :E, :DOC, :H, 0, :V, :HORA, :U, :PLANO, :CONTA, :FPG, :D, 0, 'DE', :SUB)"),
             [&](TConsulta& u) {
                 u.Param(QStringLiteral("C")).ComoInteiro(
                     m_dados.Numerador(QStringLiteral("CAIXA"), QStringLiteral("CODIGO"), QStringLiteral("N")));
                 u.Param(QStringLiteral("DATA")).ComoData(agora.date());
                 u.Param(QStringLiteral("E")).ComoInteiro(empresa);
                 u.Param(QStringLiteral("DOC")).ComoTexto(N(venda));
                 u.Param(QStringLiteral("H")).ComoTexto((QStringLiteral("DEVOLUCAO DA VENDA No.") + N(venda)).left(50));
                 u.Param(QStringLiteral("V")).ComoDecimal(valor);
                 u.Param(QStringLiteral("HORA")) = agora.time();
                 u.Param(QStringLiteral("U")).ComoInteiro(m_dados.idUsuario);
                 u.Param(QStringLiteral("PLANO")).ComoInteiro(plano);
                 u.Param(QStringLiteral("CONTA")).ComoInteiro(caixaGeral);
                 u.Param(QStringLiteral("FPG")).ComoInteiro(fpgDinheiro);
                 u.Param(QStringLiteral("D")).ComoInteiro(devolucao);
                 if (lote > 0) u.Param(QStringLiteral("SUB")).ComoInteiro(lote);
                 else u.Param(QStringLiteral("SUB")).Nulo();
             });
    if (lote > 0 && m_dados.idCaixa > 0) {
        TConsulta ja(m_dados.Conexao, QStringLiteral("SELECT COUNT(*) FROM CONTAS_MOVIMENTO WHERE FK_DEVOLUCAO = :D"));
        ja.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        ja.Abrir();
        if (Int(ja.Campo(0)) > 0) {
            LogAviso(QStringLiteral("Fechamento"), QStringLiteral("Espelho de devolucao ja existia"),
                     QStringLiteral("devolucao ") + N(devolucao) + QStringLiteral(": CONTAS_MOVIMENTO nao foi gravado duas vezes"));
            return;
        }
        Executar(m_dados, QStringLiteral("INSERT INTO CONTAS_MOVIMENTO (CODIGO, ID_CONTA_CAIXA, ID_USUARIO, HISTORICO, DATA, HORA, "
                                         "ENTRADA, SAIDA, FKVENDA, LOTE, TROCA, TROCO, FK_DEVOLUCAO) VALUES (:C, :CONTA, :U, :H, "
                                         ":DATA, :HORA, 0, :V, 0, :LOTE, 0, 0, :D)"),
                 [&](TConsulta& u) {
                     u.Param(QStringLiteral("C")).ComoInteiro(m_dados.CodigoContasMovimento());
                     u.Param(QStringLiteral("CONTA")).ComoInteiro(m_dados.idCaixa);
                     u.Param(QStringLiteral("U")).ComoInteiro(m_dados.idUsuario);
                     u.Param(QStringLiteral("H")).ComoTexto((QStringLiteral("DEVOLUCAO VENDA No.") + N(venda)).left(50));
                     u.Param(QStringLiteral("DATA")).ComoData(agora.date());
                     u.Param(QStringLiteral("HORA")) = agora.time();
                     u.Param(QStringLiteral("V")).ComoDecimal(valor);
                     u.Param(QStringLiteral("LOTE")).ComoInteiro(lote);
                     u.Param(QStringLiteral("D")).ComoInteiro(devolucao);
                 });
        return;
    }
    FSaiuNoCaixaGeral = true;
    LogAviso(QStringLiteral("Fechamento"), QStringLiteral("Devolucao em dinheiro sem caixa aberto"),
             QStringLiteral("devolucao ") + N(devolucao) + QStringLiteral(": a saida de R$") + Dinheiro(valor) +
                 QStringLiteral(" entrou no caixa geral e NAO na gaveta do operador"));
}

// ---------------------------------------------------------------- cancel

QString TDevolucaoController::CancelarDevolucaoVenda(int devolucao) {
    int venda = 0, cliente = 0, nfe = 0, cpagar = 0;
    QString tipo, situacao;
    {
        TConsulta h(m_dados.Conexao, QStringLiteral("SELECT SITUACAO, FK_VENDA, FK_CLIENTE, TIPO_DEVOLUCAO, FK_NFE, FK_CPAGAR FROM "
                                                    "DEVOLUCAO_MASTER WHERE CODIGO = :D"));
        h.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        h.Abrir();
        if (h.Vazia()) throw Excecao(QStringLiteral("Devolucao ") + N(devolucao) + QStringLiteral(" nao encontrada."));
        situacao = Txt(h.Campo(0));
        venda = Int(h.Campo(1));
        cliente = Int(h.Campo(2));
        tipo = Txt(h.Campo(3));
        nfe = Int(h.Campo(4));
        cpagar = Int(h.Campo(5));
    }
    if (situacao == QLatin1String("C")) throw Excecao(QStringLiteral("Devolucao ja esta CANCELADA."));
    const QDateTime agora = Relogio::Agora();
    auto marcarCancelada = [&](bool manterNFe) {
        Executar(m_dados, QStringLiteral("UPDATE DEVOLUCAO_MASTER SET SITUACAO = 'C', DATA_CANCELAMENTO = :DATA, HORA_CANCELAMENTO = "
                                         ":HORA, FK_USUARIO_CANCELAMENTO = :U, FK_CREDITO = NULL, FK_CPAGAR = NULL, FK_NFE = CASE "
                                         "WHEN :MANTER = 1 THEN FK_NFE ELSE NULL END WHERE CODIGO = :D"),
                 [&](TConsulta& u) {
                     u.Param(QStringLiteral("DATA")).ComoData(agora.date());
                     u.Param(QStringLiteral("HORA")) = agora.time();
                     u.Param(QStringLiteral("U")).ComoInteiro(m_dados.idUsuario);
                     u.Param(QStringLiteral("MANTER")).ComoInteiro(manterNFe ? 1 : 0);
                     u.Param(QStringLiteral("D")).ComoInteiro(devolucao);
                 });
    };
    // Locks the header still in the state read: a second terminal cancelling
    // at once waits and then finds it changed.
    auto travar = [&] {
        TConsulta t(m_dados.Conexao, QStringLiteral("UPDATE DEVOLUCAO_MASTER SET SITUACAO = SITUACAO WHERE CODIGO = :D AND "
                                                    "SITUACAO = :S"));
        t.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        t.Param(QStringLiteral("S")).ComoTexto(situacao);
        t.Executar();
        if (t.RegistrosAfetados() == 0)
            throw Excecao(QStringLiteral("A devolucao ") + N(devolucao) + QStringLiteral(" mudou em outro terminal. Abra-a de novo."));
    };

    if (situacao == QLatin1String("A")) {
        ExigirConexaoLivre(kTransacaoAtivaCurta);
        m_dados.GravarAtomico(QStringLiteral("cancelar a devolucao aberta %1").arg(devolucao), [&] {
            travar();
            marcarCancelada(true);
            if (venda > 0) RecalcularQtdDevolvidaVenda(devolucao);
        });
        return QStringLiteral("\nDevolucao ABERTA cancelada (nenhum efeito havia sido aplicado).");
    }

    const TNFeDaDevolucao nota = nfe > 0 ? LerNFe(nfe) : TNFeDaDevolucao{};
    if (nota.existe && nota.situacao == QLatin1String("2"))
        throw Excecao(QStringLiteral("A NF-e de devolucao No.") + N(nota.numero) +
                      QStringLiteral(" esta AUTORIZADA. Cancele a NF-e primeiro (tela de Consulta NFe) e estorne a devolucao em "
                                     "seguida."));
    auto creditoGerado = [&] {
        TConsulta c(m_dados.Conexao, QStringLiteral("SELECT COALESCE(SUM(VALOR), 0) FROM CLIENTE_CREDITO WHERE FK_DEVOLUCAO = :D AND "
                                                    "TIPO = 'G'"));
        c.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        c.Abrir();
        return Dec(c.Campo(0));
    };
    auto recusarCreditoGasto = [&](const Decimal& credito) {
        const Decimal saldo = SaldoCreditoCliente(cliente);
        if (credito > kMeioCentavo && credito > saldo + kMeioCentavo)
            throw Excecao(QStringLiteral("O credito gerado por esta devolucao (R$") + Dinheiro(credito) +
                          QStringLiteral(") ja foi utilizado pelo cliente (saldo atual R$") + Dinheiro(saldo) +
                          QStringLiteral("). Estorno bloqueado."));
    };
    const Decimal credito = creditoGerado();
    recusarCreditoGasto(credito);
    if (cpagar > 0) {
        TConsulta p(m_dados.Conexao, QStringLiteral("SELECT COALESCE(VLPAGO, 0) FROM CPAGAR WHERE CODIGO = :C"));
        p.Param(QStringLiteral("C")).ComoInteiro(cpagar);
        p.Abrir();
        if (!p.Vazia() && Dec(p.Campo(0)) > kMeioCentavo)
            throw Excecao(QStringLiteral("O titulo de reembolso desta devolucao ja foi PAGO ao cliente. Estorno bloqueado."));
    }
    const bool estornaParcela = tipo == QLatin1String("ESTORNA PARCELA");
    if (estornaParcela) {
        TConsulta a(m_dados.Conexao, QStringLiteral("SELECT COUNT(*) FROM DEVOLUCAO_ABATIMENTO WHERE ORIGEM = 'V' AND FK_DEVOLUCAO = :D"));
        a.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        a.Abrir();
        if (Int(a.Campo(0)) == 0)
            throw Excecao(QStringLiteral("Devolucao finalizada antes do controle de rastro de abatimento: reverta manualmente o "
                                         "desconto nas parcelas marcadas com *DEV.") +
                          N(devolucao) + QStringLiteral(" no Contas a Receber e tente novamente."));
    }
    QString avisosBoleto, titulos;
    if (estornaParcela) {
        ExigirConexaoLivre(kTransacaoAtivaCurta);
        BaixarBoletosAntesDoEstorno(devolucao, avisosBoleto, titulos);
    }
    ExigirConexaoLivre(kTransacaoAtivaCurta);

    Decimal revertido(0, 2);
    const bool manterNFe = nota.existe && nota.situacao != QLatin1String("1");
    try {
        m_dados.GravarAtomico(QStringLiteral("cancelar a devolucao %1").arg(devolucao), [&] {
            revertido = Decimal(0, 2);
            travar();
            // Spending takes the customer's lock: read under it, the balance
            // cannot drop between this check and the commit.
            if (credito > kMeioCentavo && cliente > 0) {
                TravarLinha(m_dados, QStringLiteral("PESSOA"), cliente);
                recusarCreditoGasto(creditoGerado());
            }
            DesfazerEstoqueVenda(devolucao);
            if (estornaParcela) revertido = ReverterAbatimentosVenda(devolucao);
            if (tipo == QLatin1String("DEVOLVE DINHEIRO")) {
                for (const char* tabela : {"CAIXA", "CONTAS_MOVIMENTO"})
                    Executar(m_dados, QStringLiteral("DELETE FROM %1 WHERE FK_DEVOLUCAO = :D").arg(QLatin1String(tabela)),
                             [&](TConsulta& u) { u.Param(QStringLiteral("D")).ComoInteiro(devolucao); });
            }
            if (credito > kMeioCentavo)
                Executar(m_dados, QStringLiteral("DELETE FROM CLIENTE_CREDITO WHERE FK_DEVOLUCAO = :D AND TIPO = 'G'"),
                         [&](TConsulta& u) { u.Param(QStringLiteral("D")).ComoInteiro(devolucao); });
            if (cpagar > 0)
                Executar(m_dados, QStringLiteral("DELETE FROM CPAGAR WHERE CODIGO = :C AND COALESCE(VLPAGO, 0) = 0"),
                         [&](TConsulta& u) { u.Param(QStringLiteral("C")).ComoInteiro(cpagar); });
            marcarCancelada(manterNFe);
            if (venda > 0) RecalcularQtdDevolvidaVenda(devolucao);
        });
    } catch (const std::exception& e) {
        throw Excecao(kEstornoNaoAplicado + MensagemDaExcecao(e));
    }

    QString avisosReabertas;
    AvisosParcelasReabertas(titulos, avisosReabertas);
    QString s = QStringLiteral("\nEstoque revertido.");
    if (revertido > Decimal()) s += QStringLiteral("\nAbatimento revertido nas parcelas: R$") + Dinheiro(revertido);
    s += avisosReabertas;
    if (!avisosBoleto.isEmpty()) s += QString::fromUtf8("\nATENÇÃO:") + avisosBoleto;
    if (tipo == QLatin1String("DEVOLVE DINHEIRO")) s += QStringLiteral("\nSaida de caixa/gaveta da devolucao removida.");
    if (credito > kMeioCentavo) s += QStringLiteral("\nCredito do cliente removido: R$") + Dinheiro(credito);
    if (cpagar > 0) s += QStringLiteral("\nTitulo de reembolso excluido.");
    if (nota.existe) s += TextoDaNFeNoEstorno(nfe, nota);
    LogInfo(QStringLiteral("Devolucao"), QStringLiteral("devolucao cancelada"),
            QStringLiteral("devolucao %1 | venda %2 | %3").arg(devolucao).arg(venda).arg(tipo));
    return s;
}

void TDevolucaoController::DesfazerEstoqueVenda(int devolucao) {
    const QString numero = N(devolucao);
    for (const TLinhaEstoque& l : LinhasDeEstoque(m_dados, devolucao)) {
        const bool revenda = l.status == QLatin1String("REVENDA");
        auto tirar = [&](int produto, const Decimal& q) {
            if (revenda) BaixarEstoque(produto, q);
            else SomarEstoqueAvariado(produto, -q);
        };
        if (ProdutoEhComposicao(l.produto))
            for (const auto& [componente, qtd] : Componentes(m_dados, l.produto)) tirar(componente, qtd * l.qtd);
        else
            tirar(l.produto, l.qtd);
        if (revenda) {
            AjustarGrade(l.grade, -l.qtd);
            SomarLote(l.lote, -l.qtd);
            RegistrarAcertoEstoque(l.produto, QStringLiteral("S"), QStringLiteral("ESTORNO DA DEVOLUCAO - RETORNO REVENDA REVERTIDO"),
                                   QStringLiteral("CANC.DEV.VENDA ") + numero, l.qtd);
        } else {
            RegistrarAcertoEstoque(l.produto, QStringLiteral("S"), QStringLiteral("ESTORNO DA DEVOLUCAO - AVARIADO REVERTIDO"),
                                   QStringLiteral("CANC.DEV.VENDA ") + numero, l.qtd);
            RegistrarAcertoEstoque(l.produto, QStringLiteral("E"), QStringLiteral("ESTORNO DA PERDA (avariado devolvido)"),
                                   QStringLiteral("PERDAS CANC.DEV.VENDA ") + numero, l.qtd);
        }
        if (l.itemVenda > 0) TSerieProduto::DesfazerDevolucaoSerie(m_dados, l.itemVenda);
    }
}

Decimal TDevolucaoController::ReverterAbatimentosVenda(int devolucao) {
    return ReverterTitulos({"CRECEBER", kReceberAbertosDaVenda, "VRECEBIDO", "V", QStringLiteral(" *CANC.") + N(devolucao)}, devolucao);
}

// The titles this return abated get their amounts back (a settled one is
// open again, or partly paid when it had payments), each history marked,
// and the abatement rows go; the sum given back.
Decimal TDevolucaoController::ReverterTitulos(const TTitulosAbatidos& t, int devolucao) {
    const QString tabela = QLatin1String(t.tabela), pago = QLatin1String(t.pago);
    TConsulta q(m_dados.Conexao, QStringLiteral("SELECT A.FK_TITULO, A.VALOR, T.HISTORICO FROM DEVOLUCAO_ABATIMENTO A JOIN %1 T "
                                                "ON T.CODIGO = A.FK_TITULO WHERE A.ORIGEM = :ORIGEM AND A.FK_DEVOLUCAO = :D ORDER BY "
                                                "A.CODIGO").arg(tabela));
    q.Param(QStringLiteral("ORIGEM")).ComoTexto(QLatin1String(t.origem));
    q.Param(QStringLiteral("D")).ComoInteiro(devolucao);
    q.Abrir();
    Decimal soma(0, 2);
    for (; !q.Eof(); q.Proximo()) {
        const Decimal a = Dec(q.Campo(1));
        Executar(m_dados, QStringLiteral(
                     "UPDATE %1 SET DESCONTO = MAXVALUE(0, COALESCE(DESCONTO, 0) - :A), VL_RESTANTE = MAXVALUE(0, VALOR + "
                     "COALESCE(JUROS, 0) - MAXVALUE(0, COALESCE(DESCONTO, 0) - :A2) - COALESCE(%2, 0)), SITUACAO = CASE WHEN "
                     "SITUACAO = 'T' AND VALOR + COALESCE(JUROS, 0) - MAXVALUE(0, COALESCE(DESCONTO, 0) - :A3) - COALESCE(%2, 0) "
                     "> 0.005 THEN CASE WHEN COALESCE(%2, 0) > 0.005 THEN 'P' ELSE 'A' END ELSE SITUACAO END, HISTORICO = :H "
                     "WHERE CODIGO = :T").arg(tabela, pago),
                 [&](TConsulta& u) {
                     for (const char* p : {"A", "A2", "A3"}) u.Param(QLatin1String(p)).ComoDecimal(a);
                     u.Param(QStringLiteral("H")).ComoTexto(HistoricoComMarca(Txt(q.Campo(2)), t.marca));
                     u.Param(QStringLiteral("T")).ComoInteiro(Int(q.Campo(0)));
                 });
        soma += a;
    }
    Executar(m_dados, QStringLiteral("DELETE FROM DEVOLUCAO_ABATIMENTO WHERE ORIGEM = :ORIGEM AND FK_DEVOLUCAO = :D"),
             [&](TConsulta& u) {
                 u.Param(QStringLiteral("ORIGEM")).ComoTexto(QLatin1String(t.origem));
                 u.Param(QStringLiteral("D")).ComoInteiro(devolucao);
             });
    return soma;
}
