/*
 * Generates, lists, changes and deletes the installments of a sale, kept as CRECEBER titles and
 * found by sale, CARTAO option and payment method together. GerarParcelas removes the old titles
 * through ExcluirParcelas, which settles each boleto with the bank first, and then inserts the new
 * ones in one write under a lock on the sale. A TVendaTravadaSemTitulos scope, kept per thread,
 * lets it skip the removal and the lock for a method not yet generated within that scope. The
 * bank's write-off is installed from outside through DefinirBaixaBoletoParcela.
 */
#include "checkout/ParcelasVenda.h"

#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

namespace {
const QString kArea = QStringLiteral("Fechamento");

// Created at first use and null until something is installed, which BoletoBaixado takes as no bank
// to ask.
std::shared_ptr<IBaixaBoletoParcela>& Baixa() {
    static std::shared_ptr<IBaixaBoletoParcela> baixa;
    return baixa;
}

// What ExcluirParcelas needs of a title once the query is over: Doc names it in messages, Arquivo
// and Remessa identify its remittance.
struct TTituloExcluir {
    int Codigo = 0;
    QString Doc, Arquivo, Remessa;
};

// The whole list is read before anything is deleted, so the deletions do not disturb the query
// they come from. A null remittance id becomes an empty text, meaning there is none to cancel.
std::vector<TTituloExcluir> TitulosParaExcluir(TDados& d, int venda, const QString& opcao, int forma) {
    TConsulta q(d.Conexao, QStringLiteral("select CODIGO, DOC, REMESSA_ARQUIVO, ID_CBR_REMESSA_UUID from CRECEBER "
                                          "where FK_VENDA = :ID and CARTAO = :CARTAO and FPG_VENDA = :FORMA order by CODIGO"));
    q.Param(QStringLiteral("ID")).ComoInteiro(venda);
    q.Param(QStringLiteral("CARTAO")).ComoTexto(opcao);
    q.Param(QStringLiteral("FORMA")).ComoInteiro(forma);
    q.Abrir();
    std::vector<TTituloExcluir> t;
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        t.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(),
                     q.Campo(2).ComoTexto(), q.Campo(3).EhNulo() ? QString() : q.Campo(3).ComoTexto()});
    return t;
}

// The bank's write-off of one title's boleto; false (told and logged) when it failed.
bool BoletoBaixado(TDados& d, int venda, const TTituloExcluir& t) {
    IBaixaBoletoParcela* baixa = BaixaBoletoParcela();
    // With no write-off installed, or when NaCopia answers true, the bank is not asked and the
    // deletion goes ahead.
    if (!baixa || d.NaCopia()) return true;
    QString mensagem;
    bool baixado = false;
    // An exception from the bank call becomes a message and leaves baixado false, so it ends in
    // the same refusal as a plain false and the title is kept.
    try {
        baixado = baixa->BaixarBoletoOnlineDoTitulo(d, t.Codigo, kArea, QStringLiteral("parcela ") + t.Doc, mensagem);
    } catch (const std::exception& e) {
        mensagem = QStringLiteral("Não foi possível baixar a cobrança no banco: ") + MensagemDaExcecao(e);
    }
    if (baixado) return true;
    LogErro(kArea, QStringLiteral("parcela mantida: boleto nao baixado"),
            QStringLiteral("venda %1 parcela %2: %3").arg(venda).arg(t.Doc, mensagem));
    MostrarErro(QStringLiteral("Parcela não excluída"),
                mensagem + QStringLiteral("\n\nA parcela NÃO foi excluída. Resolva a cobrança no banco (ou tente de novo)."));
    return false;
}

// Each title is deleted in a write of its own, so a later failure does not bring back the ones
// already deleted.
void ApagarTitulo(TDados& d, int codigo) {
    d.GravarAtomico(QStringLiteral("excluir parcela"), [&] {
        TConsulta q(d.Conexao, QStringLiteral("delete from CRECEBER where CODIGO = :C"));
        q.Param(QStringLiteral("C")).ComoInteiro(codigo);
        q.Executar();
    });
}

// Serves both as the test under the lock that no titles exist and as the check, after an uncertain
// commit, that the expected number was written.
int ContarParcelas(TDados& d, int venda, const QString& opcao, int forma) {
    TConsulta q(d.Conexao, QStringLiteral("select count(*) from CRECEBER where FK_VENDA = :ID and CARTAO = :CARTAO "
                                          "and FPG_VENDA = :FORMA"));
    q.Param(QStringLiteral("ID")).ComoInteiro(venda);
    q.Param(QStringLiteral("CARTAO")).ComoTexto(opcao);
    q.Param(QStringLiteral("FORMA")).ComoInteiro(forma);
    q.Abrir();
    return q.Campo(0).ComoInteiro();
}

// Two screens generating the same line's titles at once: the sale row is
// locked for the write, and titles that another screen wrote since this one
// deleted them make this one stop instead of doubling them.
bool VendaSemParcelasTravada(TDados& d, int venda, const QString& opcao, int forma) {
    // The lock lasts until the surrounding transaction ends, so this belongs inside the same write
    // as the insertion. Counting before taking the lock would let two screens both see zero.
    TConsulta trava(d.Conexao, QStringLiteral("select CODIGO from VENDAS_MASTER where CODIGO = :V with lock"));
    trava.Param(QStringLiteral("V")).ComoInteiro(venda);
    trava.Abrir();
    return ContarParcelas(d, venda, opcao, forma) == 0;
}

// Runs inside the write of GerarParcelas, which has already refused counts and intervals of zero
// or less.
void InserirParcelas(TDados& d, const TPedidoParcelas& p) {
    const std::vector<Decimal> valores = ValoresDasParcelas(p.vValor, p.Parcelas);
    const QDate hoje = Relogio::Hoje();
    TConsulta q(d.Conexao,
                QStringLiteral("insert into CRECEBER (CODIGO, DATA, FKCLIENTE, DOC, VALOR, DTVENCIMENTO, HISTORICO, "
                               "DESCONTO, JUROS, VRECEBIDO, VL_RESTANTE, FPG_VENDA, ID_VENDEDOR, SITUACAO, REMESSA, TIPO, "
                               "CARTAO, FKEMPRESA, FK_VENDA) values (:CODIGO, :DATA, :CLIENTE, :DOC, :VALOR, :VENC, "
                               ":HIST, 0, 0, 0, :VALOR, :FORMA, :VENDEDOR, 'A', 'N', :TIPO, :CARTAO, :EMPRESA, :VENDA)"));
    // Every title's key in one round trip, in the installments' order.
    const std::vector<int> codigos = d.Numeradores(QStringLiteral("CRECEBER"), QStringLiteral("CODIGO"), p.Parcelas);
    for (int i = 1; i <= p.Parcelas; ++i) {
        // The loop counts from 1 for the document number and the due date, hence the i - 1 on the
        // two lists.
        q.Param(QStringLiteral("CODIGO")).ComoInteiro(codigos[size_t(i - 1)]);
        q.Param(QStringLiteral("DATA")).ComoData(hoje);
        q.Param(QStringLiteral("CLIENTE")).ComoInteiro(p.idCliente);
        // The third installment of sale 1234 is numbered "1234/3".
        q.Param(QStringLiteral("DOC")).ComoTexto(QStringLiteral("%1/%2").arg(p.idVenda).arg(i));
        // The statement uses :VALOR twice, so this one value also fills VL_RESTANTE: a new title
        // starts wholly unpaid.
        q.Param(QStringLiteral("VALOR")).ComoDecimal(valores[i - 1]);
        // Counted in days from today, not in months: an interval of 30 falls due after 30, 60 and
        // 90 days. The product is made in 64 bits so that large inputs do not overflow an int.
        q.Param(QStringLiteral("VENC")).ComoData(hoje.addDays(qint64(i) * p.Intervalo));
        q.Param(QStringLiteral("HIST")).ComoTexto(QStringLiteral("REF.VENDA Nº") + QString::number(p.idVenda));
        q.Param(QStringLiteral("FORMA")).ComoInteiro(p.idForma);
        // A sale without a seller stores null, not 0, in ID_VENDEDOR.
        q.Param(QStringLiteral("VENDEDOR")) = p.idvendedor > 0 ? QVariant(p.idvendedor) : QVariant();
        q.Param(QStringLiteral("TIPO")).ComoTexto(TipoDoTitulo(p.eOpcao));
        q.Param(QStringLiteral("CARTAO")).ComoTexto(p.eOpcao);
        q.Param(QStringLiteral("EMPRESA")).ComoInteiro(d.idEmpresa);
        q.Param(QStringLiteral("VENDA")).ComoInteiro(p.idVenda);
        q.Executar();
    }
}
}

namespace {
// The innermost scope of this thread; the outer ones hang from it through m_anterior. Being per
// thread, it needs no lock, and a scope opened in one thread is unknown to the others.
thread_local TVendaTravadaSemTitulos* tSemTitulos = nullptr;
}

// Puts itself on top of the thread's chain and remembers the previous top. It keeps the address of
// dados, which must therefore outlive the scope.
TVendaTravadaSemTitulos::TVendaTravadaSemTitulos(TDados& dados, int venda)
    : m_dados(&dados), m_venda(venda), m_anterior(tSemTitulos) {
    tSemTitulos = this;
}

// Restores the previous top, which is right only when scopes end in the reverse order of their
// creation and on the same thread, as local variables do.
TVendaTravadaSemTitulos::~TVendaTravadaSemTitulos() { tSemTitulos = m_anterior; }

// Searches from the innermost scope outwards and requires the same TDados object as well as the
// same sale; another connection's scope for that sale does not count.
TVendaTravadaSemTitulos* TVendaTravadaSemTitulos::Do(const TDados& dados, int venda) {
    for (TVendaTravadaSemTitulos* s = tSemTitulos; s; s = s->m_anterior)
        if (s->m_dados == &dados && s->m_venda == venda) return s;
    return nullptr;
}

// Holds until the method is generated once within the scope. After that there are titles to
// remove, so a second generation has to take the ordinary path.
bool TVendaTravadaSemTitulos::Vale(const TDados& dados, int venda, int forma) {
    const TVendaTravadaSemTitulos* s = Do(dados, venda);
    return s && !s->m_formas.contains(forma);
}

// Without a scope for this sale there is nothing to record and the call has no effect.
void TVendaTravadaSemTitulos::Gerou(const TDados& dados, int venda, int forma) {
    if (TVendaTravadaSemTitulos* s = Do(dados, venda)) s->m_formas << forma;
}

// One mark for the whole scope: deleting a title of one method makes TemTitulosDaForma answer
// false for the others too, and nothing sets it back.
void TVendaTravadaSemTitulos::Excluiu(const TDados& dados, int venda) {
    if (TVendaTravadaSemTitulos* s = Do(dados, venda)) s->m_excluiu = true;
}

// True is an answer that needs no query. False does not prove that there are no titles: there may
// be no scope, or something may have been deleted within it.
bool TVendaTravadaSemTitulos::TemTitulosDaForma(const TDados& dados, int venda, int forma) {
    const TVendaTravadaSemTitulos* s = Do(dados, venda);
    return s && !s->m_excluiu && s->m_formas.contains(forma);
}

// Installing again replaces the earlier object, and null removes it; pointers already obtained
// from BaixaBoletoParcela do not keep it alive.
void DefinirBaixaBoletoParcela(std::shared_ptr<IBaixaBoletoParcela> baixa) { Baixa() = std::move(baixa); }

IBaixaBoletoParcela* BaixaBoletoParcela() { return Baixa().get(); }

// Splits the value at two decimals so that the parts add up to it again. For 100.00 in 3, each
// part is 33.33 and their sum 99.99.
std::vector<Decimal> ValoresDasParcelas(const Decimal& valor, int n) {
    std::vector<Decimal> v;
    if (n <= 0) return v;
    const Decimal parcela = valor.Dividido(Decimal::DeInteiro(n), 2);
    Decimal soma(0, 2);
    for (int i = 0; i < n; ++i) {
        v.push_back(parcela);
        soma += parcela;
    }
    // The first part absorbs the remaining cents: 33.33 + (100.00 - 99.99) = 33.34. The early
    // return for n of zero or less guarantees that there is a first part.
    v.front() = (v.front() + (valor - soma)).Arredondado(2);
    return v;
}

// The letters do not carry over: option "C" gives type "R", while type "C" comes from "Q".
// Anything not listed falls to "T".
QString TipoDoTitulo(const QString& opcao) {
    if (opcao == QLatin1String("Q")) return QStringLiteral("C");
    if (opcao == QLatin1String("C") || opcao == QLatin1String("E")) return QStringLiteral("R");
    return QStringLiteral("T");
}

// False means that nothing new was written, though old titles may already be gone by then; the
// user has been told why in each case.
bool GerarParcelas(TDados& dados, const TPedidoParcelas& pedido) {
    if (pedido.Parcelas <= 0) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Digite o numero de parcelas "));
        return false;
    }
    if (pedido.Intervalo <= 0) {
        Avisar(QStringLiteral("Falta preencher"), QStringLiteral("Digite o Intervalo entre parcelas "));
        return false;
    }
    const bool semTitulos = TVendaTravadaSemTitulos::Vale(dados, pedido.idVenda, pedido.idForma);
    // The old titles have to go first, because the insertion below accepts only a count of zero.
    // If one cannot be removed, generation stops here.
    if (!semTitulos && !ExcluirParcelas(dados, pedido.idVenda, pedido.eOpcao, pedido.idForma)) return false;
    // All installments or none: a cut link never leaves a part of them, and a
    // lost commit answer is checked against the titles found before redoing.
    bool gerou = false;
    dados.GravarAtomico(
        QStringLiteral("gerar parcelas"),
        [&] {
            // Set again on each run of the write. Finding titles is not an error: the write ends
            // without inserting, and the refusal is told after it, with the lock no longer held.
            gerou = semTitulos || VendaSemParcelasTravada(dados, pedido.idVenda, pedido.eOpcao, pedido.idForma);
            if (gerou) InserirParcelas(dados, pedido);
        },
        [&] { return ContarParcelas(dados, pedido.idVenda, pedido.eOpcao, pedido.idForma) == pedido.Parcelas; });
    // Recorded after the write has returned, so a failed one leaves the scope believing, rightly,
    // that the method has no titles.
    if (gerou) TVendaTravadaSemTitulos::Gerou(dados, pedido.idVenda, pedido.idForma);
    if (!gerou) {
        LogAviso(kArea, QStringLiteral("parcelas nao geradas: ja geradas por outro terminal"),
                 QStringLiteral("venda %1 | opcao %2").arg(pedido.idVenda).arg(pedido.eOpcao));
        Avisar(QStringLiteral("Parcelas"), QStringLiteral("As parcelas desta venda acabaram de ser geradas em outro "
                                                          "terminal. Confira a lista antes de gerar de novo."));
        return false;
    }
    LogInfo(kArea, QStringLiteral("parcelas geradas"),
            QStringLiteral("venda %1 | opcao %2 | %3 parcela(s) | %4")
                .arg(pedido.idVenda)
                .arg(pedido.eOpcao)
                .arg(pedido.Parcelas)
                .arg(DoisDecimais(pedido.vValor)));
    return true;
}

// Ordered by due date, with CODIGO settling equal dates, so the order stays the installments' own
// unless a due date is edited.
std::vector<TParcela> ParcelasDaVenda(TDados& dados, int venda, const QString& opcao, int forma) {
    TConsulta q(dados.Conexao, QStringLiteral("select CODIGO, DOC, DTVENCIMENTO, VALOR from CRECEBER where FK_VENDA = :ID "
                                              "and CARTAO = :CARTAO and FPG_VENDA = :FORMA order by DTVENCIMENTO, CODIGO"));
    q.Param(QStringLiteral("ID")).ComoInteiro(venda);
    q.Param(QStringLiteral("CARTAO")).ComoTexto(opcao);
    q.Param(QStringLiteral("FORMA")).ComoInteiro(forma);
    q.Abrir();
    std::vector<TParcela> p;
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        p.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(), q.Campo(2).ComoData(),
                     q.Campo(3).ComoDecimal()});
    return p;
}

// Customer and seller come from the first title in the same order as the list. The left joins let
// a title without a seller still give the customer; with no titles both names stay empty, and so
// does the list.
TCarne DadosDoCarne(TDados& dados, int venda, const QString& opcao, int forma) {
    TCarne c;
    c.Venda = venda;
    c.Parcelas = ParcelasDaVenda(dados, venda, opcao, forma);
    TConsulta q(dados.Conexao, QStringLiteral("select first 1 trim(P.RAZAO), trim(V.NOME) from CRECEBER C left join PESSOA P "
                                              "on P.CODIGO = C.FKCLIENTE left join VENDEDORES V on V.CODIGO = C.ID_VENDEDOR "
                                              "where C.FK_VENDA = :ID and C.CARTAO = :CARTAO and C.FPG_VENDA = :FORMA "
                                              "order by C.DTVENCIMENTO, C.CODIGO"));
    q.Param(QStringLiteral("ID")).ComoInteiro(venda);
    q.Param(QStringLiteral("CARTAO")).ComoTexto(opcao);
    q.Param(QStringLiteral("FORMA")).ComoInteiro(forma);
    q.Abrir();
    if (!q.Vazia()) {
        c.Cliente = q.Campo(0).ComoTexto();
        c.Vendedor = q.Campo(1).ComoTexto();
    }
    return c;
}

// Finds the title by p.Codigo alone and checks neither the amount nor the sum of the installments;
// ParcelasDiferemDoTotal compares that sum with the total.
void AlterarParcela(TDados& dados, const TParcela& p) {
    dados.GravarAtomico(QStringLiteral("parcela alterada"), [&] {
        TConsulta q(dados.Conexao, QStringLiteral("update CRECEBER set DOC = :DOC, DTVENCIMENTO = :VENC, VALOR = :VALOR, "
                                                  "VL_RESTANTE = :VALOR where CODIGO = :C"));
        // The document number is cut to 15 characters before it is stored.
        q.Param(QStringLiteral("DOC")).ComoTexto(p.Doc.left(15));
        q.Param(QStringLiteral("VENC")).ComoData(p.Vencimento);
        q.Param(QStringLiteral("VALOR")).ComoDecimal(p.Valor);
        q.Param(QStringLiteral("C")).ComoInteiro(p.Codigo);
        q.Executar();
    });
}

// True blocks the advance, after telling the user. 33.34 + 33.33 + 33.33 against 100.00 passes;
// changing one part to 33.30 makes the sum 99.97 and blocks.
bool ParcelasDiferemDoTotal(TDados& dados, int venda, const QString& opcao, int forma, const Decimal& total) {
    const std::vector<TParcela> parcelas = ParcelasDaVenda(dados, venda, opcao, forma);
    // No installments is not a difference: a line without titles passes.
    if (parcelas.empty()) return false;
    Decimal soma(0, 2);
    for (const TParcela& p : parcelas) soma += p.Valor;
    if (soma.Arredondado(2) == total.Arredondado(2)) return false;
    Avisar(QStringLiteral("Atenção"),
           QStringLiteral("Atenção!Não é possivel avançar. Total das parcelas difere do Valor total da venda!"));
    return true;
}

// Works title by title and stops at the first one the bank does not release. Those before it are
// already deleted and the rest remain, so calling again continues with what is left. With no
// titles it returns true.
bool ExcluirParcelas(TDados& dados, int venda, const QString& opcao, int forma) {
    for (const TTituloExcluir& t : TitulosParaExcluir(dados, venda, opcao, forma)) {
        // The bank first: a remittance cancelled for a boleto the bank still
        // holds would leave a live charge that no file will ever send again.
        if (!BoletoBaixado(dados, venda, t)) return false;
        if (!t.Remessa.isEmpty()) DeletaRemessa(dados, t.Arquivo, t.Remessa);
        // Marked before the deletion, so if that raises, the scope has already stopped vouching
        // for the titles.
        TVendaTravadaSemTitulos::Excluiu(dados, venda);
        ApagarTitulo(dados, t.Codigo);
    }
    return true;
}
