/*
 * Keeps the TELAS table in step with the program's menu and decides which items a user or a local
 * role gets. InsereTela updates and adds rows, retrying when another terminal interferes, and
 * AjustaMenu removes rows the menu no longer has. DireitosDoUsuario loads a user's rights, which
 * EstadoPelosDireitos turns into an item's visible or enabled state. FiltrarModoLocal then narrows
 * such states to the list that ItensPermitidosNaCopia gives for a role.
 */
#include "app/mainwindow/RegistroTelas.h"

#include "core/data/ComandosDaAbertura.h"
#include "core/log/Log.h"
#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"
#include "platform/db/Transacao.h"

#include <QCoreApplication>
#include <QThread>
#include <unistd.h>

namespace {
const QString Area = QStringLiteral("Acesso");
const QString Evento = QStringLiteral("registro das telas");
// Tentar reads these columns by position, 0 to 4, so their order is part of the contract.
const TComandoDaAbertura kLerTelas{TMomentoDaAbertura::DepoisDoLogin,
    QStringLiteral("SELECT CODIGO, TELA, NOME, NIVEL, PAI FROM TELAS")};
// DireitosDoUsuario reads by position too: VISUALIZAR is field 0 and TELA field 1.
const TComandoDaAbertura kDireitosDoUsuario{TMomentoDaAbertura::DepoisDoLogin,
    QStringLiteral("SELECT P.VISUALIZAR, T.TELA FROM PEMISSOES P LEFT JOIN TELAS T ON "
                   "T.CODIGO = P.FKTELA WHERE P.FKUSUARIO = :USUARIO")};

struct TLinhaTela {
    int codigo = 0;
    QString nome;
    QVariant nivel, pai;
};

// One attempt: reads TELAS, updates changed rows, inserts new ones, commits.
void Tentar(TConexao& conexao, const QList<TItemTela>& itens, TResultadoRegistro& r) {
    // The counts start afresh because a failed attempt's changes are rolled back. conflitos is
    // left alone, as it adds up over the attempts.
    r.novas = r.atualizadas = 0;
    TOpcoesTransacao op;
    // Asks not to wait for locks, as InsereTela spaces its own retries.
    op.esperarTrava = false;
    TTransacao tr(conexao, op);
    try {
        QHash<QString, TLinhaTela> linhas;
        {
            // The inner block ends this query before any writing starts. It runs outside tr, which
            // is started only at the first difference, so an unchanged menu opens no write
            // transaction.
            TConsulta leitura(conexao, kLerTelas.Texto());
            leitura.Abrir();
            for (leitura.Primeiro(); !leitura.Eof(); leitura.Proximo())
                linhas.insert(leitura.Campo(1).ComoTexto(),
                              {leitura.Campo(0).ComoInteiro(), leitura.Campo(2).ComoTexto(), leitura.Campo(3).Valor(),
                               leitura.Campo(4).Valor()});
        }
        int proximo = -1;
        for (const TItemTela& item : itens) {
            // The comparison uses the accent-free text because that is what gets stored; comparing
            // the raw caption would rewrite accented rows on every run.
            const QString nome = TirarAcentos(item.caption);
            const auto it = linhas.constFind(item.nome);
            if (it != linhas.constEnd()) {
                // A null NIVEL or PAI has to be tested on its own: toInt() turns null into 0,
                // which would pass for a real 0 and leave the column null.
                const bool igual = !it->nivel.isNull() && !it->pai.isNull() && it->nome == nome &&
                                   it->nivel.toInt() == item.nivel && it->pai.toInt() == item.pai;
                if (igual) continue;
                if (!tr.Ativa()) tr.Iniciar();
                TConsulta up(conexao, QStringLiteral("UPDATE TELAS SET NOME = :NOME, NIVEL = :NIVEL, PAI = :PAI WHERE CODIGO = :CODIGO"), &tr);
                up.Param(QStringLiteral("NOME")) = nome;
                up.Param(QStringLiteral("NIVEL")) = item.nivel;
                up.Param(QStringLiteral("PAI")) = item.pai;
                up.Param(QStringLiteral("CODIGO")) = it->codigo;
                up.Executar();
                ++r.atualizadas;
                continue;
            }
            // Separators get no new row, although a row already stored under a separator's name is
            // still updated above.
            if (item.separador) continue;
            if (!tr.Ativa()) tr.Iniciar();
            // The highest code is read once, at the first insertion, and then counted on in
            // memory: with 41 as the maximum, new rows take 42, 43 and so on.
            if (proximo < 0) {
                TConsulta maior(conexao, QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) AS MAIOR FROM TELAS"), &tr);
                maior.Abrir();
                proximo = maior.Campo(0).ComoInteiro() + 1;
            }
            // Selecting from the one-row RDB$DATABASE lets the insertion carry a condition: if the
            // TELA has appeared since the reading above, nothing is inserted. The casts give
            // Firebird the types of parameters that stand alone in a select list.
            TConsulta ins(conexao,
                          QStringLiteral("INSERT INTO TELAS (CODIGO, TELA, NIVEL, PAI, NOME, FLAG) SELECT CAST(:CODIGO AS INTEGER), "
                                         "CAST(:TELA AS VARCHAR(100)), CAST(:NIVEL AS SMALLINT), CAST(:PAI AS SMALLINT), "
                                         "CAST(:NOME AS VARCHAR(100)), 'S' FROM RDB$DATABASE WHERE NOT EXISTS "
                                         "(SELECT 1 FROM TELAS WHERE TELA = :TELA_EXISTE)"),
                          &tr);
            ins.Param(QStringLiteral("CODIGO")) = proximo;
            ins.Param(QStringLiteral("TELA")) = item.nome;
            ins.Param(QStringLiteral("NIVEL")) = item.nivel;
            ins.Param(QStringLiteral("PAI")) = item.pai;
            ins.Param(QStringLiteral("NOME")) = nome;
            ins.Param(QStringLiteral("TELA_EXISTE")) = item.nome;
            ins.Executar();
            // When the row already existed, the code was not used and stays available for the next
            // item.
            if (ins.RegistrosAfetados() > 0) {
                ++proximo;
                ++r.novas;
            }
        }
        if (tr.Ativa()) tr.Commit();
    } catch (...) {
        // Rolls back before passing the error on, so that the next attempt starts without
        // half-written rows.
        if (tr.Ativa()) tr.Rollback();
        throw;
    }
}
}

// Repeats Tentar while it fails with a conflict or a duplicate, up to TentativasDoRegistro times.
// Other errors are thrown at once, whereas running out of attempts is reported through desistiu
// without an exception.
TResultadoRegistro InsereTela(TConexao& conexao, const QList<TItemTela>& itens, const std::function<void(int)>& esperar) {
    LogPasso(Area, Evento, QStringLiteral("conferindo o menu contra a TELAS"));
    TResultadoRegistro r;
    QString ultima;
    for (int tentativa = 1; tentativa <= TentativasDoRegistro; ++tentativa) {
        try {
            Tentar(conexao, itens, r);
            if (r.novas + r.atualizadas > 0)
                LogInfo(Area, Evento, QStringLiteral("%1 tela(s) nova(s), %2 atualizada(s)").arg(r.novas).arg(r.atualizadas));
            // Each failed attempt adds exactly one conflict, so the successful attempt's number is
            // conflitos + 1.
            if (r.conflitos > 0)
                LogInfo(Area, Evento, QStringLiteral("outro terminal gravava as telas ao mesmo tempo: %1 conflito(s), em dia na tentativa %2")
                                          .arg(r.conflitos).arg(r.conflitos + 1));
            return r;
        } catch (const EBancoDeDados& e) {
            if (!e.ConflitoOuDuplicada()) {
                LogErro(Area, Evento, e.Mensagem());
                // Leaves as a std::runtime_error with the message in UTF-8. The std::exception
                // handler below belongs to the same try block and does not catch it, so the error
                // is logged once.
                throw std::runtime_error(e.Mensagem().toStdString());
            }
            ++r.conflitos;
            ultima = e.Mensagem();
            if (tentativa < TentativasDoRegistro) {
                // Waits between 10 and 49 ms, varied by process number and attempt so that
                // competing programs are less likely to collide again. For process 1234 the first
                // pause is 1241 % 40 + 10 = 11 ms and the second 1248 % 40 + 10 = 18 ms.
                const int ms = static_cast<int>((::getpid() + tentativa * 7) % 40) + 10;
                if (esperar) esperar(ms);
                else QThread::msleep(ms);
            }
        } catch (const std::exception& e) {
            LogErro(Area, Evento, QString::fromUtf8(e.what()));
            throw;
        }
    }
    r.desistiu = true;
    LogAviso(Area, Evento, QStringLiteral("outro terminal gravava as telas ao mesmo tempo e as %1 tentativas esbarraram nele; "
                                          "o login segue e o proximo grava o que faltar | %2").arg(TentativasDoRegistro).arg(ultima));
    return r;
}

// Deletes by elimination: rows named in itens are marked, those with another flag are removed, and
// the rest get 'S' back. The list must be the complete menu, because a screen left out of it loses
// its row.
void AjustaMenu(TConexao& conexao, const QList<TItemTela>& itens) {
    // Each step commits in a transaction of its own, whatever the connection
    // has open: the marks, the deletion and the final flag.
    EmTransacaoPropria(conexao, [&](TTransacao& tr) {
        TConsulta marca(conexao, QStringLiteral("UPDATE TELAS SET FLAG = '*' WHERE TELA = :TELA"), &tr);
        for (const TItemTela& item : itens) {
            // Separators are not marked, so a row stored under a separator's name goes in the next
            // step.
            if (item.separador) continue;
            marca.Param(QStringLiteral("TELA")) = item.nome;
            marca.Executar();
        }
    });
    EmTransacaoPropria(conexao, [&](TTransacao& tr) {
        // In SQL a comparison with null is not true, so a row whose FLAG is null survives this
        // step.
        TConsulta(conexao, QStringLiteral("DELETE FROM TELAS WHERE FLAG <> '*'"), &tr).Executar();
    });
    EmTransacaoPropria(conexao, [&](TTransacao& tr) {
        TConsulta(conexao, QStringLiteral("UPDATE TELAS SET FLAG = 'S'"), &tr).Executar();
    });
}

QHash<QString, QString> DireitosDoUsuario(TConexao& conexao, int usuario) {
    TConsulta q(conexao, kDireitosDoUsuario.Texto());
    q.Param(QStringLiteral("USUARIO")) = usuario;
    q.Abrir();
    QHash<QString, QString> d;
    // Because of the LEFT JOIN, a right whose screen no longer exists comes back with a null TELA
    // and is skipped. If a screen appears twice, the last row read wins.
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        if (!q.Campo(1).EhNulo()) d.insert(q.Campo(1).ComoTexto(), q.Campo(0).ComoTexto());
    return d;
}

TEstadoItem EstadoPelosDireitos(const TItemTela& item, TEstadoItem atual, const QHash<QString, QString>& direitos) {
    const auto it = direitos.constFind(item.nome);
    const bool temLinha = it != direitos.constEnd();
    // Only an upper-case S grants the right; blanks around it are ignored. Testing temLinha first
    // keeps the end iterator from being read.
    const bool ver = temLinha && it->trimmed() == QLatin1String("S");
    // Rights control the visibility of top items and the enabled state of the items below them,
    // and the other flag keeps its value. Without a right row, a top item is hidden and a lower
    // one is disabled but keeps its visibility.
    if (item.nivel == 0) {
        // DesabilitaMenus hides a top item with a right row; HabilitaMenus shows it only with VISUALIZAR.
        if (!temLinha) atual.visivel = false;
        else atual.visivel = ver;
        return atual;
    }
    atual.habilitado = ver;
    return atual;
}

// The lists are split once, on first use, and handed out by reference. Entries are compared with
// the menu items' names, so renaming an item in the menu means changing it here as well.
const QStringList& ItensPermitidosNaCopia(TPapelLocal papel) {
    static const QStringList remoto = QStringLiteral(
        "MnContatos MnVendedores MnProdutos MnGrupo MnUnidades MnMarca MnTabelaPreco MnAjustaPreco Promoes1 MnCompra "
        "MnOrcamento MnListadeVendas MnServicos MnContasPagar MnContasReceber MnLivroCaixa MnFichadeCliente MnNFCe MnNFe "
        "MnNFSeEmitidas MnCTE MnCTEOS MnMDFe DocumentosFiscaisEmitidos1 MnCurvaABC MnCurvaABCPainel MnHistoricoProdutos "
        "ProdutosLucratividades1 MnProdutosmenoslucrativos MnProdutosmaislucrativos MnProdutosmenosvendidos "
        "MnProdutosMaisVendidos MnRelatoriodeEstoqueComposicao MnRelatoriodeEstoqueGrade MnEstoqueMinimo "
        "MnEstoqueNegativo MnRelEstoqueFiscal MnRelLoteValidade MnListaConfEstoque MnListagemdeVendas "
        "MnListadeOrcamento MnHistoricodeVendas MnHistoricodeVendas2 MnDiariodeCaixa MnComissaodeVendedores "
        "MnMapadeAnaliseFinanceira MnRelvendaProd MnRelVendasProdClie MnRelVendasProdVdd MnRelVendasCFOPCSOSN1 "
        "MnRelProdVendNcm MnRelaVdProdMono MnRelDevolucao NovoDashboard1 MnAuditoriaCancelamentos MnListagemdeCompras "
        "MnHistoricodeCompras MnRelatoriodeContasReceber MnRelatoriodeContasPagar MnResumoCaixa MnRelatoriodeLivroCaixa "
        "MnBalancoFinanceiro MnFluxodeCaixa MnRelatoriodeCartao MnRelatorioporPlanodeContas MnRelDRE MnAuditoriaDRE "
        "MnRelOS MnListaSPCCCF MnListaAniver MnCentralConfig MnTroca FazerLogoff1 MnTeinamentos MnNovidadesVersao "
        "MnListaCorrecoes MnAtualiza").split(QLatin1Char(' '));
    static const QStringList consulta = QStringLiteral(
        "MnProdutos MnContatos MnTroca FazerLogoff1 MnTeinamentos MnNovidadesVersao MnListaCorrecoes").split(QLatin1Char(' '));
    static const QStringList caixa = QStringLiteral(
        "MnPDV MnDelivery MnRestaurante MnProdutos MnContatos MnTroca FazerLogoff1 MnTeinamentos MnNovidadesVersao "
        "MnListaCorrecoes MnNFe").split(QLatin1Char(' '));
    switch (papel) {
    case TPapelLocal::QuintaveraRemoto: return remoto;
    case TPapelLocal::Consulta: return consulta;
    // Leaves the switch to share the final return, so a value without a case of its own also gets
    // the caixa list.
    case TPapelLocal::Caixa: break;
    }
    return caixa;
}

// Each text sums up the matching list in ItensPermitidosNaCopia, so the two have to change
// together.
QString TextoDoPapel(TPapelLocal papel) {
    switch (papel) {
    case TPapelLocal::QuintaveraRemoto: return QStringLiteral("as listas, os relatorios e as consultas (Quintavera remoto)");
    case TPapelLocal::Consulta: return QStringLiteral("so as consultas (papel Consulta)");
    case TPapelLocal::Caixa: break;
    }
    return QStringLiteral("so o PDV e as consultas");
}

namespace {
bool Sobrevive(const TItemMenu& item, const QStringList& permitidos, QHash<QString, TEstadoItem>& estado) {
    // A separator never counts as a survivor, so a submenu left with nothing else is not kept
    // alive by it.
    if (item.caption == QLatin1String("-")) return false;
    TEstadoItem& e = estado[item.nome];
    if (!item.filhos.isEmpty()) {
        bool algum = false;
        // The |= calls Sobrevive for every child even after one has survived, since each child
        // needs its own state settled.
        for (const TItemMenu& f : item.filhos) algum |= Sobrevive(f, permitidos, estado);
        if (!algum) e = {false, false};
        return algum;
    }
    // The list only takes away: a permitted entry keeps the state it came with. One already hidden
    // stays hidden and does not count for its parent, while one that is disabled but visible does.
    if (!permitidos.contains(item.nome, Qt::CaseInsensitive)) e = {false, false};
    return e.visivel;
}
}

void FiltrarModoLocal(const QList<TItemMenu>& arvore, const QStringList& permitidos, QHash<QString, TEstadoItem>& estado) {
    // The result is not needed at the top level, as the outcome is written into estado.
    for (const TItemMenu& topo : arvore) Sobrevive(topo, permitidos, estado);
}
