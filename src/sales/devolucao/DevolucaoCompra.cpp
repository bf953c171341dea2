// Finalising and cancelling a purchase return: the goods leave stock, the
// purchase's open payables are abated (a surplus becomes a receivable from
// the supplier) and the NF-e of return is drafted, in one write; the
// cancellation undoes each effect.
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "sales/devolucao/DevolucaoController.h"
#include "sales/devolucao/PassosDevolucao.h"

using namespace PassosDevolucao;

namespace {
const QString kNaoFinalizada = QStringLiteral("Devolucao NAO finalizada (nenhum dado foi gravado): ");
QString N(int n) { return QString::number(n); }

void Executar(TDados& d, const QString& sql, const std::function<void(TConsulta&)>& params) {
    TConsulta q(d.Conexao, sql);
    params(q);
    q.Executar();
}

QString NaoEncontrada(int devolucao) {
    return QStringLiteral("Devolucao de compra ") + N(devolucao) + QStringLiteral(" nao encontrada.");
}
}  // namespace

TResultadoDevolucao TDevolucaoController::FinalizarDevolucaoCompra(int devolucao, bool abaterCPagar, bool emitirNFe) {
    TResultadoDevolucao r;
    r.Clear();
    int compra = 0, fornecedor = 0, empresa = 0;
    {
        TConsulta h(m_dados.Conexao, QStringLiteral("SELECT SITUACAO, NUMERO_COMPRA, FK_FORNECEDOR, FK_EMPRESA FROM DEVOLUCA_COMPRA_M "
                                                    "WHERE CODIGO = :D"));
        h.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        h.Abrir();
        if (h.Vazia()) throw Excecao(NaoEncontrada(devolucao));
        if (Txt(h.Campo(0)) != QLatin1String("A")) throw Excecao(QStringLiteral("Somente devolucao ABERTA pode ser finalizada."));
        compra = Int(h.Campo(1));
        fornecedor = Int(h.Campo(2));
        empresa = Int(h.Campo(3));
    }
    if (compra <= 0)
        throw Excecao(QStringLiteral("Devolucao sem compra de origem vinculada. Use o botao Importar Compra."));
    Decimal total;
    {
        TConsulta t(m_dados.Conexao, QStringLiteral("SELECT COUNT(*), COALESCE(SUM(TOTAL), 0), SUM(CASE WHEN FK_COMPRA_ITEM IS NULL "
                                                    "THEN 1 ELSE 0 END) FROM DEVOLUCAO_COMPRA_D WHERE FK_DEVOLUCAO_COMPRA_M = :D AND "
                                                    "QTD_DEVOLVIDA > 0"));
        t.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        t.Abrir();
        if (Int(t.Campo(0)) == 0) throw Excecao(QStringLiteral("Informe a quantidade a devolver em ao menos um item."));
        total = Dec(t.Campo(1)).Arredondado(2);
        if (Int(t.Campo(2)) > 0)
            throw Excecao(QStringLiteral("Ha item digitado sem vinculo com a compra de origem (ID_ITEM_ORIGEM). Remova-o e use o "
                                         "Importar Compra."));
    }
    {
        TConsulta s(m_dados.Conexao, QStringLiteral(
            "SELECT C.FK_PRODUTO, COALESCE(C.QTD, 0), (SELECT COALESCE(SUM(L.QTD_DEVOLVIDA), 0) FROM DEVOLUCAO_COMPRA_D L JOIN "
            "DEVOLUCA_COMPRA_M M ON M.CODIGO = L.FK_DEVOLUCAO_COMPRA_M WHERE L.FK_COMPRA_ITEM = C.ID AND M.SITUACAO IN ('A', 'F')) "
            "FROM COMPRA_ITENS C WHERE C.FK_COMPRA = :C ORDER BY C.ID"));
        s.Param(QStringLiteral("C")).ComoInteiro(compra);
        s.Abrir();
        for (; !s.Eof(); s.Proximo())
            if (Dec(s.Campo(2)) > Dec(s.Campo(1)) + kFolgaQtd)
                throw Excecao(QStringLiteral("Produto ") + N(Int(s.Campo(0))) +
                              QStringLiteral(": quantidade a devolver excede o saldo devolvivel da compra."));
    }
    if (emitirNFe && fornecedor <= 0) throw Excecao(QStringLiteral("NFe de devolucao exige fornecedor identificado."));
    ExigirConexaoLivre(QStringLiteral(
        "Ja existe transacao ativa na conexao; feche a operacao pendente antes de finalizar a devolucao."));

    int numeroNFe = 0, nfe = 0, receber = 0;
    QString serieNFe;
    try {
        m_dados.GravarAtomico(QStringLiteral("finalizar a devolucao de compra %1").arg(devolucao), [&] {
            // The NF-e number a first attempt took stays for the attempt redone after a reconnection.
            nfe = receber = 0;
            r.ValorAbatidoParcelas = r.ValorReembolso = Decimal(0, 2);
            TConsulta trava(m_dados.Conexao, QStringLiteral("UPDATE DEVOLUCA_COMPRA_M SET SITUACAO = SITUACAO WHERE CODIGO = :D AND "
                                                            "SITUACAO = 'A'"));
            trava.Param(QStringLiteral("D")).ComoInteiro(devolucao);
            trava.Executar();
            if (trava.RegistrosAfetados() == 0) throw Excecao(QStringLiteral("Somente devolucao ABERTA pode ser finalizada."));
            BaixarEstoqueCompra(devolucao);
            if (abaterCPagar) {
                r.ValorAbatidoParcelas = AbaterParcelasCompra(compra, devolucao, total);
                const Decimal excedente = total - r.ValorAbatidoParcelas;
                if (excedente > kMeioCentavo && fornecedor > 0) {
                    receber = GerarRessarcimentoCReceber(fornecedor, empresa, excedente, devolucao);
                    r.ValorReembolso = excedente;
                }
            }
            if (emitirNFe) nfe = MontarNFeDevolucaoCompra(devolucao, compra, fornecedor, empresa, numeroNFe, serieNFe);
            const QDateTime agora = Relogio::Agora();
            Executar(m_dados, QStringLiteral("UPDATE DEVOLUCA_COMPRA_M SET SITUACAO = 'F', TOTAL = :T, FK_NFE = :NFE, FK_CRECEBER = :CR, "
                                             "DATA_FINALIZACAO = :DATA, HORA_FINALIZACAO = :HORA, FK_USUARIO_FINALIZACAO = :U WHERE "
                                             "CODIGO = :D"),
                     [&](TConsulta& u) {
                         u.Param(QStringLiteral("T")).ComoDecimal(total);
                         for (const auto& [nome, chave] : {std::pair{"NFE", nfe}, {"CR", receber}}) {
                             if (chave > 0) u.Param(QLatin1String(nome)).ComoInteiro(chave);
                             else u.Param(QLatin1String(nome)).Nulo();
                         }
                         u.Param(QStringLiteral("DATA")).ComoData(agora.date());
                         u.Param(QStringLiteral("HORA")) = agora.time();
                         u.Param(QStringLiteral("U")).ComoInteiro(m_dados.idUsuario);
                         u.Param(QStringLiteral("D")).ComoInteiro(devolucao);
                     });
            Executar(m_dados, QStringLiteral("DELETE FROM DEVOLUCAO_COMPRA_D WHERE FK_DEVOLUCAO_COMPRA_M = :D AND "
                                             "COALESCE(QTD_DEVOLVIDA, 0) = 0"),
                     [&](TConsulta& u) { u.Param(QStringLiteral("D")).ComoInteiro(devolucao); });
        });
    } catch (const std::exception& e) {
        QString aviso;
        DevolverNumeroNFe(numeroNFe, serieNFe, EmpresaAtual(empresa), aviso);
        LogErro(QStringLiteral("Devolucao"), QStringLiteral("devolucao de compra nao finalizada"),
                QStringLiteral("devolucao %1: %2").arg(devolucao).arg(MensagemDaExcecao(e)));
        throw Excecao(kNaoFinalizada + MensagemDaExcecao(e) + aviso);
    }
    r.ValorDevolucao = total;
    r.CodigoNFe = nfe;
    r.NumeroNFe = numeroNFe;
    r.SerieNFe = serieNFe;
    QString& s = r.Resumo;
    s += QStringLiteral("\nValor devolvido: R$") + Dinheiro(total);
    if (r.ValorAbatidoParcelas > Decimal())
        s += QStringLiteral("\nAbatido nas parcelas em aberto do Contas a Pagar: R$") + Dinheiro(r.ValorAbatidoParcelas);
    if (r.ValorReembolso > Decimal()) s += QStringLiteral("\nTitulo a receber do fornecedor: R$") + Dinheiro(r.ValorReembolso);
    if (nfe > 0)
        s += QStringLiteral("\nNF-e de devolucao gerada: No.") + N(numeroNFe) + QStringLiteral(" serie ") + serieNFe +
             QStringLiteral(" (ABERTA - transmita pela tela de NFe).");
    LogInfo(QStringLiteral("Devolucao"), QStringLiteral("devolucao de compra finalizada"),
            QStringLiteral("devolucao %1 | compra %2 | total %3").arg(devolucao).arg(compra).arg(Dinheiro(total)));
    return r;
}

void TDevolucaoController::BaixarEstoqueCompra(int devolucao) {
    {
        TConsulta q(m_dados.Conexao, QStringLiteral("SELECT ID_PRODUTO, QTD_DEVOLVIDA FROM DEVOLUCAO_COMPRA_D WHERE "
                                                    "FK_DEVOLUCAO_COMPRA_M = :D AND QTD_DEVOLVIDA > 0 ORDER BY CODIGO"));
        q.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        q.Abrir();
        for (; !q.Eof(); q.Proximo()) {
            BaixarEstoque(Int(q.Campo(0)), Dec(q.Campo(1)));
            RegistrarAcertoEstoque(Int(q.Campo(0)), QStringLiteral("S"), QStringLiteral("DEVOLUCAO DE COMPRA"),
                                   QStringLiteral("DEV.COMPRA ") + N(devolucao), Dec(q.Campo(1)));
        }
    }
    {
        TConsulta g(m_dados.Conexao, QStringLiteral("SELECT FK_GRADE, QTD_DEVOLVIDA FROM DEVOLUCAO_COMPRA_GRADE WHERE FK_DEVOLUCAO = :D "
                                                    "AND QTD_DEVOLVIDA > 0"));
        g.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        g.Abrir();
        for (; !g.Eof(); g.Proximo()) AjustarGrade(Int(g.Campo(0)), -Dec(g.Campo(1)));
    }
    Executar(m_dados, QStringLiteral("DELETE FROM DEVOLUCAO_COMPRA_GRADE WHERE FK_DEVOLUCAO = :D AND COALESCE(QTD_DEVOLVIDA, 0) = 0"),
             [&](TConsulta& u) { u.Param(QStringLiteral("D")).ComoInteiro(devolucao); });
    RecalcularQtdDevolvidaCompra(devolucao);
}

namespace {
const char* const kPagarAbertosDaCompra =
    "SELECT CODIGO, VL_RESTANTE, HISTORICO FROM CPAGAR WHERE FK_COMPRA = :O AND VL_RESTANTE > 0 ORDER BY DTVENCIMENTO DESC, "
    "CODIGO DESC WITH LOCK";
}  // namespace

Decimal TDevolucaoController::AbaterParcelasCompra(int compra, int devolucao, const Decimal& valor) {
    return AbaterTitulos({"CPAGAR", kPagarAbertosDaCompra, "VLPAGO", "C", QStringLiteral(" *DEV.C.") + N(devolucao)}, compra, devolucao,
                         valor, nullptr);
}

int TDevolucaoController::GerarRessarcimentoCReceber(int fornecedor, int empresa, const Decimal& valor, int devolucao) {
    const int codigo = m_dados.Numerador(QStringLiteral("CRECEBER"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    const QDate hoje = Relogio::Agora().date();
    Executar(m_dados, QStringLiteral("INSERT INTO CRECEBER (CODIGO, DATA, FKCLIENTE, DOC, VALOR, DTVENCIMENTO, HISTORICO, VRECEBIDO, "
                                     "VL_RESTANTE, SITUACAO, FKEMPRESA, FK_USUARIO) VALUES (:C, :DATA, :F, :DOC, :V, :DATA2, :H, 0, "
                                     ":V2, 'A', :E, :U)"),
             [&](TConsulta& u) {
                 u.Param(QStringLiteral("C")).ComoInteiro(codigo);
                 u.Param(QStringLiteral("DATA")).ComoData(hoje);
                 u.Param(QStringLiteral("DATA2")).ComoData(hoje);
                 u.Param(QStringLiteral("F")).ComoInteiro(fornecedor);
                 u.Param(QStringLiteral("DOC")).ComoTexto(QStringLiteral("DEV.C.") + N(devolucao));
                 u.Param(QStringLiteral("V")).ComoDecimal(valor);
                 u.Param(QStringLiteral("V2")).ComoDecimal(valor);
                 u.Param(QStringLiteral("H")).ComoTexto((QStringLiteral("RESSARCIMENTO DEVOLUCAO COMPRA No.") + N(devolucao)).left(50));
                 u.Param(QStringLiteral("E")).ComoInteiro(empresa);
                 u.Param(QStringLiteral("U")).ComoInteiro(m_dados.idUsuario);
             });
    return codigo;
}

QString TDevolucaoController::CancelarDevolucaoCompra(int devolucao) {
    QString situacao;
    int nfe = 0, receber = 0;
    {
        TConsulta h(m_dados.Conexao, QStringLiteral("SELECT SITUACAO, FK_NFE, FK_CRECEBER FROM DEVOLUCA_COMPRA_M WHERE CODIGO = :D"));
        h.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        h.Abrir();
        if (h.Vazia()) throw Excecao(NaoEncontrada(devolucao));
        situacao = Txt(h.Campo(0));
        nfe = Int(h.Campo(1));
        receber = Int(h.Campo(2));
    }
    if (situacao == QLatin1String("C")) throw Excecao(QStringLiteral("Devolucao ja esta CANCELADA."));
    const QDateTime agora = Relogio::Agora();
    auto travar = [&] {
        TConsulta t(m_dados.Conexao, QStringLiteral("UPDATE DEVOLUCA_COMPRA_M SET SITUACAO = SITUACAO WHERE CODIGO = :D AND "
                                                    "SITUACAO = :S"));
        t.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        t.Param(QStringLiteral("S")).ComoTexto(situacao);
        t.Executar();
        if (t.RegistrosAfetados() == 0)
            throw Excecao(QStringLiteral("A devolucao ") + N(devolucao) + QStringLiteral(" mudou em outro terminal. Abra-a de novo."));
    };
    auto marcarCancelada = [&](bool manterNFe) {
        Executar(m_dados, QStringLiteral("UPDATE DEVOLUCA_COMPRA_M SET SITUACAO = 'C', DATA_CANCELAMENTO = :DATA, HORA_CANCELAMENTO = "
                                         ":HORA, FK_USUARIO_CANCELAMENTO = :U, FK_CRECEBER = NULL, FK_NFE = CASE WHEN :MANTER = 1 "
                                         "THEN FK_NFE ELSE NULL END WHERE CODIGO = :D"),
                 [&](TConsulta& u) {
                     u.Param(QStringLiteral("DATA")).ComoData(agora.date());
                     u.Param(QStringLiteral("HORA")) = agora.time();
                     u.Param(QStringLiteral("U")).ComoInteiro(m_dados.idUsuario);
                     u.Param(QStringLiteral("MANTER")).ComoInteiro(manterNFe ? 1 : 0);
                     u.Param(QStringLiteral("D")).ComoInteiro(devolucao);
                 });
    };
    if (situacao == QLatin1String("A")) {
        ExigirConexaoLivre(QStringLiteral("Ja existe transacao ativa na conexao."));
        m_dados.GravarAtomico(QStringLiteral("cancelar a devolucao de compra aberta %1").arg(devolucao), [&] {
            travar();
            marcarCancelada(true);
            RecalcularQtdDevolvidaCompra(devolucao);
        });
        return QStringLiteral("\nDevolucao ABERTA cancelada (nenhum efeito havia sido aplicado).");
    }
    const TNFeDaDevolucao nota = nfe > 0 ? LerNFe(nfe) : TNFeDaDevolucao{};
    if (nota.existe && nota.situacao == QLatin1String("2"))
        throw Excecao(QStringLiteral("A NF-e de devolucao No.") + N(nota.numero) +
                      QStringLiteral(" esta AUTORIZADA. Cancele a NF-e primeiro (tela de Consulta NFe) e estorne a devolucao em "
                                     "seguida."));
    auto recusarRecebido = [&] {
        if (receber <= 0) return;
        TConsulta r(m_dados.Conexao, QStringLiteral("SELECT COALESCE(VRECEBIDO, 0) FROM CRECEBER WHERE CODIGO = :C"));
        r.Param(QStringLiteral("C")).ComoInteiro(receber);
        r.Abrir();
        if (!r.Vazia() && Dec(r.Campo(0)) > kMeioCentavo)
            throw Excecao(QStringLiteral("O titulo a receber do fornecedor desta devolucao ja foi RECEBIDO. Estorno bloqueado."));
    };
    recusarRecebido();
    ExigirConexaoLivre(QStringLiteral("Ja existe transacao ativa na conexao."));
    Decimal revertido(0, 2);
    const bool manterNFe = nota.existe && nota.situacao != QLatin1String("1");
    try {
        m_dados.GravarAtomico(QStringLiteral("cancelar a devolucao de compra %1").arg(devolucao), [&] {
            travar();
            // A receipt taken meanwhile on another terminal locks the title:
            // checked again under its lock.
            if (receber > 0) {
                TConsulta l(m_dados.Conexao, QStringLiteral("SELECT CODIGO FROM CRECEBER WHERE CODIGO = :C WITH LOCK"));
                l.Param(QStringLiteral("C")).ComoInteiro(receber);
                l.Abrir();
                recusarRecebido();
            }
            TConsulta q(m_dados.Conexao, QStringLiteral("SELECT ID_PRODUTO, QTD_DEVOLVIDA FROM DEVOLUCAO_COMPRA_D WHERE "
                                                        "FK_DEVOLUCAO_COMPRA_M = :D AND QTD_DEVOLVIDA > 0 ORDER BY CODIGO"));
            q.Param(QStringLiteral("D")).ComoInteiro(devolucao);
            q.Abrir();
            for (; !q.Eof(); q.Proximo()) {
                SomarEstoque(Int(q.Campo(0)), Dec(q.Campo(1)));
                RegistrarAcertoEstoque(Int(q.Campo(0)), QStringLiteral("E"), QStringLiteral("ESTORNO DA DEVOLUCAO DE COMPRA"),
                                       QStringLiteral("CANC.DEV.COMPRA ") + N(devolucao), Dec(q.Campo(1)));
            }
            TConsulta g(m_dados.Conexao, QStringLiteral("SELECT FK_GRADE, QTD_DEVOLVIDA FROM DEVOLUCAO_COMPRA_GRADE WHERE "
                                                        "FK_DEVOLUCAO = :D AND QTD_DEVOLVIDA > 0"));
            g.Param(QStringLiteral("D")).ComoInteiro(devolucao);
            g.Abrir();
            for (; !g.Eof(); g.Proximo()) AjustarGrade(Int(g.Campo(0)), Dec(g.Campo(1)));
            revertido = ReverterAbatimentosCompra(devolucao);
            if (receber > 0)
                Executar(m_dados, QStringLiteral("DELETE FROM CRECEBER WHERE CODIGO = :C AND COALESCE(VRECEBIDO, 0) = 0"),
                         [&](TConsulta& u) { u.Param(QStringLiteral("C")).ComoInteiro(receber); });
            marcarCancelada(manterNFe);
            RecalcularQtdDevolvidaCompra(devolucao);
        });
    } catch (const std::exception& e) {
        throw Excecao(QStringLiteral("Estorno NAO aplicado (nenhum dado foi gravado): ") + MensagemDaExcecao(e));
    }
    QString s = QStringLiteral("\nEstoque revertido (mercadoria voltou ao vendavel).");
    if (revertido > Decimal()) s += QStringLiteral("\nAbatimento revertido no Contas a Pagar: R$") + Dinheiro(revertido);
    if (receber > 0) s += QStringLiteral("\nTitulo a receber do fornecedor excluido.");
    if (nota.existe) s += TextoDaNFeNoEstorno(nfe, nota);
    LogInfo(QStringLiteral("Devolucao"), QStringLiteral("devolucao de compra cancelada"), QStringLiteral("devolucao %1").arg(devolucao));
    return s;
}

Decimal TDevolucaoController::ReverterAbatimentosCompra(int devolucao) {
    return ReverterTitulos({"CPAGAR", kPagarAbertosDaCompra, "VLPAGO", "C", QStringLiteral(" *CANC.C.") + N(devolucao)}, devolucao);
}
