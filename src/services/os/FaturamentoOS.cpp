// The parts and materials of a service order billed as an NF-e of model 55,
// written open for the NF-e editor to review and transmit, and linked to the
// order. An order has at most one linked NF-e.
#include "services/OSController.h"

#include "core/data/ExcecoesDados.h"
#include "core/data/Formatacao.h"
#include "fiscal/nfe/NumeracaoFiscal.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "services/os/BancoOS.h"

#include <QSet>
#include <vector>

using namespace BancoOS;

namespace {
// One parts or materials line of the order, joined with its product's record. The snap fields hold
// the fiscal codes stored on the order line itself; the fields without that prefix come from the
// product. Where both exist, InserirItem prefers the snapshot and falls back to the product when
// it is empty, while the CFOP follows the order set in CfopDoItem.
struct TLinhaNFe {
    int codigo = 0, produto = 0, grade = 0;
    QString tipo, descricao;
    Decimal qtd, preco, total;
    QString snapNcm, snapCest, snapCfop, snapCst;
    bool faturavel = false;
    QString barra, ncm, cest, cfop, cfopExterno, csticms, csosn, csts, cstipi, unidade, tipoProduto, descrProduto;
    // Kept as raw field values and bound unconverted in InserirItem, so nothing here turns a
    // missing rate into a number.
    QVariant aliqIcm, aliqPis, aliqCof, aliqIpi, pstRet;
    Decimal vicmsSubst;
};

struct TEmpresaNFe {
    QString uf, crt, serie;
    int numeroInicial = 0;
};

// What one kind (parts, materials) puts on the note and its discount.
struct TTipoNaNota {
    Decimal todos, faturaveis, desconto, dado;
    // CODIGO of the kind's last billable line, the one that absorbs the rounding remainder. It
    // stays 0 when the kind has none.
    int ultima = 0;
};

// The trimming matters because callers test the result with isEmpty and compare it with exact
// codes; trailing blanks would defeat both.
QString T(const TConsulta& q, const char* campo) { return q.Campo(QLatin1String(campo)).ComoTexto().trimmed(); }

std::vector<TLinhaNFe> LerLinhas(TDados& d, int os) {
    // The left join keeps lines whose product is not set or no longer exists, with PROD_OK null,
    // so they can be reported instead of vanishing. Ordering by CODIGO fixes the item numbers on
    // the note and decides which line counts as the last of its kind. Service lines are left out
    // by the TIPO filter.
    TConsulta q = Ler(
        d,
        QStringLiteral("select D.CODIGO, D.TIPO, D.FK_PRODUTO, D.QTD, D.PRECO, coalesce(D.TOTAL, D.QTD * D.PRECO) TOTAL_ITEM, "
                       "D.DISCRIMINACAO, D.NCM SNAP_NCM, D.CEST SNAP_CEST, D.CFOP SNAP_CFOP, D.CST_CSOSN SNAP_CST, D.FK_GRADE, "
                       "PR.CODIGO PROD_OK, PR.CODBARRA, PR.NCM CAD_NCM, PR.CEST CAD_CEST, PR.CFOP CAD_CFOP, PR.CFOP_EXTERNO, "
                       "PR.CSTICMS, PR.CSOSN CAD_CSOSN, PR.CSTS, PR.CSTIPI, PR.UNIDADE, PR.TIPO CAD_TIPO, PR.DESCRICAO "
                       "CAD_DESCR, PR.ALIQ_ICM, PR.ALIQ_PIS, PR.ALIQ_COF, PR.ALIQ_IPI, PR.PST_RET, PR.VICMS_SUBSTITUTO from "
                       "OS_DETALHE D left join PRODUTO PR on PR.CODIGO = D.FK_PRODUTO where D.FK_OS_MASTER = :OS and D.TIPO "
                       "in ('P', 'M') order by D.CODIGO"),
        {{"OS", os}});
    std::vector<TLinhaNFe> linhas;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        TLinhaNFe l;
        l.codigo = q.Campo(QStringLiteral("CODIGO")).ComoInteiro();
        l.tipo = T(q, "TIPO");
        l.produto = q.Campo(QStringLiteral("FK_PRODUTO")).ComoInteiro();
        l.grade = q.Campo(QStringLiteral("FK_GRADE")).ComoInteiro();
        l.qtd = q.Campo(QStringLiteral("QTD")).ComoDecimal();
        l.preco = q.Campo(QStringLiteral("PRECO")).ComoDecimal();
        l.total = R2(q.Campo(QStringLiteral("TOTAL_ITEM")).ComoDecimal());
        l.descricao = T(q, "DISCRIMINACAO");
        l.snapNcm = T(q, "SNAP_NCM");
        l.snapCest = T(q, "SNAP_CEST");
        l.snapCfop = T(q, "SNAP_CFOP");
        l.snapCst = T(q, "SNAP_CST");
        // A line is billable only with an existing product record and a quantity above zero.
        // Free-text lines, and those with zero or negative quantity, stay in the list but never
        // reach NFE_DETALHE.
        l.faturavel = !q.Campo(QStringLiteral("PROD_OK")).EhNulo() && l.qtd > Decimal();
        l.barra = T(q, "CODBARRA").left(14);
        l.ncm = T(q, "CAD_NCM");
        l.cest = T(q, "CAD_CEST");
        l.cfop = T(q, "CAD_CFOP");
        l.cfopExterno = T(q, "CFOP_EXTERNO");
        l.csticms = T(q, "CSTICMS");
        l.csosn = T(q, "CAD_CSOSN");
        l.csts = T(q, "CSTS");
        l.cstipi = T(q, "CSTIPI");
        l.unidade = T(q, "UNIDADE").left(3);
        l.tipoProduto = T(q, "CAD_TIPO").left(1).toUpper();
        l.descrProduto = T(q, "CAD_DESCR");
        l.aliqIcm = q.Campo(QStringLiteral("ALIQ_ICM")).Valor();
        l.aliqPis = q.Campo(QStringLiteral("ALIQ_PIS")).Valor();
        l.aliqCof = q.Campo(QStringLiteral("ALIQ_COF")).Valor();
        l.aliqIpi = q.Campo(QStringLiteral("ALIQ_IPI")).Valor();
        l.pstRet = q.Campo(QStringLiteral("PST_RET")).Valor();
        l.vicmsSubst = q.Campo(QStringLiteral("VICMS_SUBSTITUTO")).ComoDecimal();
        linhas.push_back(l);
    }
    return linhas;
}

// A customer out of the company's state takes the product's interstate CFOP
// ahead of the snapshot taken for a sale within the state.
QString CfopDoItem(const TLinhaNFe& l, bool foraDoEstado) {
    // Each empty value passes to the next, so the result is never empty. With cfopExterno 6102 and
    // a snapshot of 5102, a customer from another state gets 6102 and a local one gets 5102.
    if (foraDoEstado && !l.cfopExterno.isEmpty()) return l.cfopExterno;
    if (!l.snapCfop.isEmpty()) return l.snapCfop;
    if (!l.cfop.isEmpty()) return l.cfop;
    return QStringLiteral("5102");
}

// The discount of a kind spread over its billable lines; the last takes
// what the others left, so the shares add up to the kind's discount.
Decimal DescontoDaLinha(TTipoNaNota& k, const TLinhaNFe& l) {
    // A nonzero desconto implies that faturaveis is above zero, because FaturarPecasOS sets it
    // only under that condition. The division below relies on it.
    if (k.desconto.EhZero()) return Decimal(0, 2);
    // A discount of 10.00 over three lines of 50.00 gives 500 / 150 = 3.33 for each of the first
    // two, and the last takes 10.00 - 6.66 = 3.34.
    const Decimal parte = l.codigo == k.ultima ? R2(k.desconto - k.dado)
                                               : (l.total * k.desconto).Dividido(k.faturaveis, 2);
    // This running sum changes the caller's record, so the function must be called exactly once
    // for each billable line, in the order of the list. A repeated call or one out of order would
    // leave the last line with a wrong remainder.
    k.dado += parte;
    return parte;
}

// Walks the list rather than the set, since a QSet has no defined order; the message therefore
// names the first unknown CFOP in item order. The exception reaches the caller's catch, which
// undoes the whole note.
void ConferirCfops(TDados& d, const QSet<QString>& cfops, const QStringList& ordem) {
    for (const QString& c : ordem) {
        if (!cfops.contains(c)) continue;
        bool ok = false;
        // Text that is not a whole number, such as 5.102, is looked up as code 0, while the
        // message still shows the text as it was entered.
        const int codigo = c.toInt(&ok);
        if (Ler(d, QStringLiteral("select 1 from CFOP where CODIGO = :C"), {{"C", ok ? codigo : 0}}).Vazia())
            throw Excecao(QStringLiteral("CFOP ") + c +
                          QStringLiteral(" nao cadastrado na tabela de CFOP (menu Fiscal > CFOP). Cadastre-o e fature novamente."));
    }
}

// Writes one line of the note. TOTAL stays gross and the discount goes in its own column, which
// lets the header be summed from the two. The same csts value fills both CST_PIS and CST_COFINS,
// and a grade of 0 is stored as null.
void InserirItem(TDados& d, int nota, int item, const TLinhaNFe& l, const QString& cfop, const QString& crt,
                 const Decimal& desconto) {
    QString cst = l.csticms, csosn = l.csosn;
    // The order line has a single snapshot column for two codes, and the company's CRT tells which
    // one it replaces. With CRT 1 a snapshot of 102 overwrites the CSOSN and the product's CST is
    // kept; with another CRT it overwrites the CST.
    if (!l.snapCst.isEmpty()) (crt == QLatin1String("1") ? csosn : cst) = l.snapCst;
    // The text typed on the order wins over the product's own description, and either is cut to
    // 120 characters.
    const QString descricao = (l.descricao.isEmpty() ? l.descrProduto : l.descricao).left(120);
    Executar(d,
             QStringLiteral("insert into NFE_DETALHE (CODIGO, FKNFE, ITEM, ID_PRODUTO, COD_BARRA, NCM, CEST, CFOP, CST, CSOSN, "
                            "CST_PIS, CST_COFINS, CST_IPI, TIPO, UNIDADE, QTD, PRECO, TOTAL, DESCONTO, ALIQ_ICMS, ALIQ_PIS_ICMS, "
                            "ALIQ_COFINS_ICMS, ALIQ_IPI, PST_RET, VICMS_SUBSTITUTO, SITUACAO, FLAG, DESCRICAO, FK_GRADE, EVENDA, "
                            "GERA_ES) values (:COD, :NFE, :ITEM, :PROD, :BARRA, :NCM, :CEST, :CFOP, :CST, :CSOSN, :CSTP, :CSTC, "
                            ":CSTIPI, :TIPO, :UN, :QTD, :PRECO, :TOTAL, :VDESC, :AICMS, :APIS, :ACOF, :AIPI, :PSTRET, :VICMSSUB, "
                            "'1', 'S', :DESCR, :GRADE, 'S', 'N')"),
             {{"COD", static_cast<qlonglong>(d.CodigoNFe(QStringLiteral("NFE_DETALHE")))},
              {"NFE", nota},
              {"ITEM", item},
              {"PROD", l.produto},
              {"BARRA", l.barra},
              {"NCM", (l.snapNcm.isEmpty() ? l.ncm : l.snapNcm).left(10)},
              {"CEST", (l.snapCest.isEmpty() ? l.cest : l.snapCest).left(9)},
              {"CFOP", cfop},
              {"CST", cst},
              {"CSOSN", csosn},
              {"CSTP", l.csts},
              {"CSTC", l.csts},
              {"CSTIPI", l.cstipi},
              {"TIPO", l.tipoProduto.isEmpty() ? QStringLiteral("P") : l.tipoProduto},
              {"UN", l.unidade},
              {"QTD", Dec(l.qtd)},
              {"PRECO", Dec(l.preco)},
              {"TOTAL", Dec(l.total)},
              {"VDESC", Dec(desconto)},
              {"AICMS", l.aliqIcm},
              {"APIS", l.aliqPis},
              {"ACOF", l.aliqCof},
              {"AIPI", l.aliqIpi},
              {"PSTRET", l.pstRet},
              {"VICMSSUB", Dec(R2(l.qtd * l.vicmsSubst))},
              {"DESCR", descricao},
              {"GRADE", l.grade > 0 ? QVariant(l.grade) : QVariant()}});
}

// Shared by the check made before billing and by the path that loses the race for the order, so
// the user reads the same message in both cases.
QString JaTemNFe(int nfe) {
    return QStringLiteral("Esta OS ja possui NF-e gerada (codigo ") + QString::number(nfe) +
           QStringLiteral("). Consulte a tela de NF-e.");
}
}  // namespace

// Checks and calculations come first, outside the transaction; only then are the link, the number,
// the header, the items and the event written, all or none. Refusals and failures while writing
// come back in Mensagem, whereas an exception from the earlier reads goes straight to the caller.
TResultadoFaturamentoOS TOSController::FaturarPecasOS(TDados& d, int aOS) {
    TResultadoFaturamentoOS r;
    bool fatNFe = true, fatNFSe = true;
    FlagsFaturamentoTipo(d, aOS, fatNFe, fatNFSe);
    if (!fatNFe) {
        r.Mensagem = QStringLiteral("O Tipo desta OS nao fatura NF-e (veja o cadastro de Tipos de OS).");
        return r;
    }
    // The left join lets an order without a valid customer still return its row, so it gets the
    // message about the customer and not the one about a missing order.
    TConsulta os = Ler(d,
                       QStringLiteral("select M.SITUACAO, M.FK_NFE, M.FK_CLIENTE, M.FK_EMPRESA, M.FK_ATENDENDE, "
                                      "coalesce(M.VL_DESC_PECAS,0) VDP, coalesce(M.VL_DESC_MATERIAIS,0) VDM, P.CNPJ DOCUMENTO, "
                                      "P.ISENTO, P.UF UF_CLI from OS_MASTER M left join PESSOA P on P.CODIGO = M.FK_CLIENTE "
                                      "where M.CODIGO = :OS"),
                       {{"OS", aOS}});
    if (os.Vazia()) {
        r.Mensagem = QStringLiteral("OS nao encontrada.");
        return r;
    }
    const int cliente = os.Campo(QStringLiteral("FK_CLIENTE")).ComoInteiro();
    const int empresa = os.Campo(QStringLiteral("FK_EMPRESA")).ComoInteiro();
    const int clientePadrao =
        InteiroDe(Valor(d, QStringLiteral("select first 1 coalesce(CLIENTE_PADRAO,0) from CONFIG"), {}, 0));
    // The first failing test sets the message, and an empty Mensagem after the chain means that
    // all passed. These tests use values read before the transaction, so the link update repeats
    // those on status and on an existing note.
    if (T(os, "SITUACAO") != SituacaoOS::Concluida) {
        r.Mensagem = QStringLiteral("Somente OS CONCLUIDA pode ser faturada.");
    } else if (os.Campo(QStringLiteral("FK_NFE")).ComoInteiro() >= 1) {
        r.Mensagem = JaTemNFe(os.Campo(QStringLiteral("FK_NFE")).ComoInteiro());
    } else if (empresa != d.idEmpresa) {
        r.Mensagem = QStringLiteral("A OS pertence a outra empresa. Selecione a empresa da OS antes de faturar.");
    } else if (cliente < 1 || cliente == clientePadrao) {
        r.Mensagem = QStringLiteral("A NF-e exige cliente identificado. Vincule um cliente (diferente do consumidor padrao) a OS "
                                    "antes de faturar.");
    } else if (const int n = SoAlfanumericoMaiusculo(T(os, "DOCUMENTO")).size(); n != 11 && n != 14) {
        // Only the length is tested here: 11 characters for a CPF, 14 for a CNPJ.
        r.Mensagem = QStringLiteral("Cliente sem CPF/CNPJ valido no cadastro. Complete o cadastro antes de faturar.");
    }
    if (!r.Mensagem.isEmpty()) return r;
    // Only an ISENTO of exactly 0 marks the customer as not a final consumer; any other text,
    // empty included, gives S.
    const QString consumidorFinal = T(os, "ISENTO") == QLatin1String("0") ? QStringLiteral("N") : QStringLiteral("S");
    const QString ufCliente = T(os, "UF_CLI").toUpper();

    TEmpresaNFe emp;
    {
        // The fields are read by position, so the column order in the select must match the reads
        // below. If the company has no row, the defaults of TEmpresaNFe remain.
        TConsulta e = Ler(d, QStringLiteral("select UF, CRT, NFE_SERIE, coalesce(N_INICIAL_NFE,0) from EMPRESA where CODIGO = :E"),
                          {{"E", d.idEmpresa}});
        if (!e.Vazia()) {
            emp.uf = e.Campo(0).ComoTexto().trimmed().toUpper();
            emp.crt = e.Campo(1).ComoTexto().trimmed();
            emp.serie = e.Campo(2).ComoTexto().trimmed();
            emp.numeroInicial = e.Campo(3).ComoInteiro();
        }
    }
    if (emp.serie.isEmpty()) emp.serie = QStringLiteral("1");
    // A customer with no state on record is treated as being in the company's state.
    const bool foraDoEstado = !ufCliente.isEmpty() && ufCliente != emp.uf;

    std::vector<TLinhaNFe> linhas = LerLinhas(d, aOS);
    TTipoNaNota pecas, materiais;
    int faturaveis = 0;
    // First pass over the lines: it must finish before any discount is computed, since the shares
    // need the complete sums and the last billable line of each kind.
    for (const TLinhaNFe& l : linhas) {
        TTipoNaNota& k = l.tipo == QLatin1String("M") ? materiais : pecas;
        // Added before the billable test on purpose: the order's discount covers all lines of the
        // kind, so the ones left off the note must weigh in the proportion.
        k.todos += l.total;
        if (!l.faturavel) {
            r.AvisoNaoFaturaveis += QStringLiteral("- ") + l.descricao + QStringLiteral("\r\n");
            continue;
        }
        k.faturaveis += l.total;
        // Overwritten at each billable line, so it ends with the last one in CODIGO order, the
        // same order in which the items are inserted.
        k.ultima = l.codigo;
        ++faturaveis;
    }
    // Leaves before the transaction starts, so no fiscal number is requested for an order with
    // nothing to bill. The notice listing the lines left out is already filled.
    if (faturaveis == 0) {
        r.Mensagem = QStringLiteral("Nenhuma peca/material com produto vinculado para faturar. Itens de texto livre nao entram na "
                                    "NF-e.");
        return r;
    }
    // LerLinhas skips services, so this separate count tells the caller that the order also has
    // some which this note does not carry.
    r.TemServicos = InteiroDe(Valor(d, QStringLiteral("select count(*) QTD from OS_DETALHE where FK_OS_MASTER = :OS and TIPO = 'S'"),
                                    {{"OS", aOS}}, 0)) > 0;
    auto descontoDoTipo = [](TTipoNaNota& k, const Decimal& doPedido) {
        // The note takes only the billable part of the discount. With 10.00 off, 100.00 in all
        // lines and 80.00 billable, desconto is 10 x 80 / 100 = 8.00. The tests also keep a zero
        // total out of the division.
        if (doPedido > Decimal() && k.todos > Decimal() && k.faturaveis > Decimal())
            k.desconto = (doPedido * k.faturaveis).Dividido(k.todos, 2);
        else
            k.desconto = Decimal(0, 2);
    };
    descontoDoTipo(pecas, os.Campo(QStringLiteral("VDP")).ComoDecimal());
    descontoDoTipo(materiais, os.Campo(QStringLiteral("VDM")).ComoDecimal());

    int codigoNota = 0, numero = 0;
    d.Transacao.Iniciar();
    try {
        // The key is obtained before the header exists because the link update below needs it.
        codigoNota = static_cast<int>(d.CodigoNFe(QStringLiteral("NFE_MASTER")));
        // The link first, and only onto an order still concluded and without a
        // note: a second computer billing it (or the NF-e editor importing it)
        // waits on this row and then finds it taken.
        if (Executar(d,
                     QStringLiteral("update OS_MASTER set FK_NFE = :NFE where CODIGO = :OS and FK_NFE is null and "
                                    "TRIM(SITUACAO) = 'F'"),
                     {{"NFE", codigoNota}, {"OS", aOS}}) != 1)
            throw Excecao(QStringLiteral("Esta OS ja possui NF-e gerada"));
        // Requested after the link succeeds, so an attempt that finds the order taken does not ask
        // for a number.
        numero = TNumeracaoFiscal(d.Conexao).ProximoNumeroFiscal(QStringLiteral("55"), empresa, emp.serie, emp.numeroInicial,
                                                                 false);
        // A single clock reading serves issue and exit, so date and time cannot fall on different
        // sides of midnight.
        const QDateTime agora = Relogio::Agora();
        const int vendedor = os.Campo(QStringLiteral("FK_ATENDENDE")).ComoInteiro();
        // CFOP, SUBTOTAL, DESCONTO and TOTAL go in as zero and are filled in by the updates that
        // follow the items.
        Executar(d,
                 QStringLiteral("insert into NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, CNF, DATA_EMISSAO, DATA_SAIDA, "
                                "HORA_EMISSAO, HORA_SAIDA, ID_EMITENTE, ID_CLIENTE, FK_USUARIO, FK_VENDEDOR, FKEMPRESA, FINALIDADE, "
                                "MOVIMENTO, CFOP, CONSUMIDOR_FINAL, TIPO_FRETE, SITUACAO, GERA_ES, INDPAG, TPPAG, SUBTOTAL, "
                                "DESCONTO, TOTAL, FRETE, SEGURO, DESPESAS, OUTROS, TROCO, FLAG, TIPO_EMISSAO, OBSCONTRIBUINTE) "
                                "values (:COD, :NUM, :SERIE, '55', :CNF, :DTE, :DTS, :HRE, :HRS, :EMIT, :CLI, :USU, :VDD, :EMP, "
                                "'0', 'S', 0, :CONS, '5', '1', 'N', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'S', '0', :OBS)"),
                 {{"COD", codigoNota},
                  {"NUM", numero},
                  {"SERIE", emp.serie},
                  {"CNF", ChaveAcesso::CodigoNumerico(numero)},
                  {"DTE", agora.date()},
                  {"DTS", agora.date()},
                  {"HRE", agora.time()},
                  {"HRS", agora.time()},
                  {"EMIT", empresa},
                  {"CLI", cliente},
                  {"USU", d.idUsuario},
                  {"VDD", vendedor < 1 ? 1 : vendedor},
                  {"EMP", empresa},
                  {"CONS", consumidorFinal},
                  {"OBS", QStringLiteral("FATURAMENTO DA ORDEM DE SERVICO N. ") + QString::number(aOS)}});
        // Counts only billable lines, so ITEM runs from 1 without gaps even when lines of the
        // order are skipped.
        int item = 0;
        QSet<QString> cfops;
        QStringList ordemCfops;
        for (const TLinhaNFe& l : linhas) {
            if (!l.faturavel) continue;
            TTipoNaNota& k = l.tipo == QLatin1String("M") ? materiais : pecas;
            const QString cfop = CfopDoItem(l, foraDoEstado);
            // Must be tested before the insert below, or no CFOP would ever enter the ordered
            // list.
            if (!cfops.contains(cfop)) ordemCfops << cfop;
            cfops.insert(cfop);
            InserirItem(d, codigoNota, ++item, l, cfop, emp.crt, DescontoDaLinha(k, l));
        }
        // Every item's CFOP must be known, not only the first one's.
        ConferirCfops(d, cfops, ordemCfops);
        // The header takes the CFOP of the first item, so this has to run after the items are
        // inserted.
        Executar(d,
                 QStringLiteral("update NFE_MASTER set CFOP = (select first 1 CFOP from NFE_DETALHE where FKNFE = :N order by "
                                "ITEM) where CODIGO = :N2"),
                 {{"N", codigoNota}, {"N2", codigoNota}});
        // Summing the stored rows, rather than the figures in memory, makes the header agree with
        // its items.
        Executar(d,
                 QStringLiteral("update NFE_MASTER M set M.SUBTOTAL = (select coalesce(sum(D.TOTAL),0) from NFE_DETALHE D where "
                                "D.FKNFE = M.CODIGO), M.DESCONTO = (select coalesce(sum(D.DESCONTO),0) from NFE_DETALHE D where "
                                "D.FKNFE = M.CODIGO) where M.CODIGO = :N"),
                 {{"N", codigoNota}});
        // A separate statement because the expressions in an SQL update see the row as it was
        // before; merged with the previous one, it would subtract the old zeros.
        Executar(d, QStringLiteral("update NFE_MASTER set TOTAL = SUBTOTAL - DESCONTO where CODIGO = :N"), {{"N", codigoNota}});
        // Inside the transaction, so the order's history records the billing only if the note is
        // really saved.
        GravarEvento(d, aOS, QStringLiteral("FATURAMENTO"),
                     QStringLiteral("NF-e n. ") + QString::number(numero) + QStringLiteral(" serie ") + emp.serie +
                         QStringLiteral(" gerada (aguardando transmissao)"));
        d.Transacao.Commit();
        r.ItensFaturados = item;
    } catch (const std::exception& e) {
        // Undone before the order is read again, so the query below does not see this attempt's
        // own link.
        DesfazerNivel(d.Transacao);
        // The order can be lost in two ways: a lock conflict with another transaction, or an
        // update that found the row already changed.
        const bool tomada = EhConflitoDeTrava(e) || MensagemDaExcecao(e) == QLatin1String("Esta OS ja possui NF-e gerada");
        if (tomada) {
            const int outra = InteiroDe(Valor(d, QStringLiteral("select coalesce(FK_NFE,0) from OS_MASTER where CODIGO = :OS"),
                                              {{"OS", aOS}}, 0));
            // With no note linked by now, the order may have left the concluded status instead, so
            // the message mentions both possibilities.
            r.Mensagem = outra > 0 ? JaTemNFe(outra) : QStringLiteral("Esta OS ja possui NF-e gerada ou nao esta mais CONCLUIDA.");
        } else {
            r.Mensagem = QStringLiteral("Falha ao gerar a NF-e da OS: ") + MensagemDaExcecao(e);
        }
        return r;
    }
    // Reached only after the commit, so the caller never gets the key or number of a note that was
    // undone.
    r.Sucesso = true;
    r.CodigoNFe = codigoNota;
    r.NumeroNFe = numero;
    r.SerieNFe = emp.serie;
    r.Mensagem = QStringLiteral("NF-e n. ") + QString::number(numero) + QStringLiteral(" serie ") + emp.serie +
                 QStringLiteral(" gerada com ") + QString::number(r.ItensFaturados) + QStringLiteral(" item(ns).");
    return r;
}

// Returns X when the order does not exist or has no link, 0 when the linked note is missing or has
// no status, and otherwise the note's own SITUACAO. In the 0 case oNFe holds the linked key while
// oNumero stays 0.
QString TOSController::SituacaoNFeDaOS(TDados& d, int aOS, int& oNFe, int& oNumero) {
    oNFe = oNumero = 0;
    TConsulta q = Ler(d,
                      QStringLiteral("select coalesce(M.FK_NFE, 0) FK_NFE, N.SITUACAO, N.NUMERO from OS_MASTER M left join "
                                     "NFE_MASTER N on N.CODIGO = M.FK_NFE where M.CODIGO = :OS"),
                      {{"OS", aOS}});
    if (q.Vazia() || q.Campo(0).ComoInteiro() == 0) return QStringLiteral("X");
    oNFe = q.Campo(0).ComoInteiro();
    if (q.Campo(1).EhNulo()) return QStringLiteral("0");
    oNumero = q.Campo(2).ComoInteiro();
    return q.Campo(1).ComoTexto().trimmed();
}

// Removes only the link: neither the note nor the order's status is changed here. Whether the
// note's situation allows it is not tested, so that decision belongs to the caller.
void TOSController::LiberarNFeDaOS(TDados& d, int aOS, const QString& aDescSituacao) {
    int nota = 0, numero = 0;
    // Has to come before the update, because the note's number is found through the link about to
    // be cleared.
    SituacaoNFeDaOS(d, aOS, nota, numero);
    d.Transacao.Iniciar();
    try {
        // Null and not 0, since FaturarPecasOS links a new note only where FK_NFE is null.
        Executar(d, QStringLiteral("update OS_MASTER set FK_NFE = null where CODIGO = :OS"), {{"OS", aOS}});
        GravarEvento(d, aOS, QStringLiteral("FATURAMENTO"),
                     QStringLiteral("NF-e ") + QString::number(numero) + QStringLiteral(" (") + aDescSituacao +
                         QStringLiteral(") desvinculada - OS liberada para refaturamento"));
        d.Transacao.Commit();
    } catch (...) {
        // The link and the event are undone together, then the error goes on to the caller; there
        // is no result message here as there is in FaturarPecasOS.
        DesfazerNivel(d.Transacao);
        throw;
    }
}
