/*
 * Turns a stored NF-e (NFE_MASTER, NFE_DETALHE and their registers) into the TNFe tree of the
 * layout, then signs it. MontarXMLNFe reads with selects alone, fills the tree section by section
 * and throws when the stored data cannot give a coherent note. Tax lines come from the shared item
 * builder, while most document totals are the stored ones, so checks between the two sit around
 * that step. Section order matters: later steps read the issuer, recipient and reference results
 * of earlier ones. MontarEAssinar wraps the build, completes the numeric code and signs. The
 * reference diagnosis of a return stays in m_devol after the call.
 */
#include "fiscal/nfe/MontagemXMLNFe.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "fiscal/rules/LeiturasFiscais.h"
#include "fiscal/rules/MontadorItemFiscal.h"
#include "fiscal/rules/RegrasFiscais.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/EmissaoNFe.h"
#include "platform/fiscal/EsquemaFiscal.h"
#include "platform/fiscal/HoraLegal.h"
#include "platform/fiscal/Xml.h"

#include <QLocale>

namespace {
const QString kNFe = QStringLiteral("NFe");
const QString kFiscal = QStringLiteral("Fiscal");
const QString kCRLF = QStringLiteral("\r\n");

// The layout takes no control character in the additional information: each
// line break becomes ";" (the DANFE breaks the line there) and runs of blanks one.
QString TextoDoLeiaute(const QString& texto) {
    QString t = texto;
    // CRLF goes first so that a Windows line break gives one ";" and not two. "A\r\n\r\nB\r\n"
    // becomes "A;;B;" here and leaves the function as "A;B".
    t.replace(QStringLiteral("\r\n"), QStringLiteral(";")).replace(QLatin1Char('\n'), QLatin1Char(';')).replace(QLatin1Char('\r'), QLatin1Char(';'));
    // Line breaks are already ";" at this point, so what is left below 32 (a tab, for example)
    // becomes a blank that simplified() can merge.
    for (QChar& c : t)
        if (c.unicode() < 32) c = QLatin1Char(' ');
    t = t.simplified();
    while (t.contains(QStringLiteral(";;"))) t.replace(QStringLiteral(";;"), QStringLiteral(";"));
    // A line holding just blanks has become "; ;", which the search for ";;" does not see.
    t.replace(QStringLiteral("; ;"), QStringLiteral(";"));
    while (t.endsWith(QLatin1Char(';')) || t.startsWith(QLatin1Char(';'))) t = t.endsWith(QLatin1Char(';')) ? t.chopped(1).trimmed() : t.mid(1).trimmed();
    return t;
}

// One row read whole, its fields by name.
struct TLinha {
    // The query stays open as long as the row object lives, and the accessors read its current
    // record on demand instead of a copy.
    TConsulta q;
    // The callback binds the parameters between preparing and opening, so a TLinha is usable as
    // soon as it is constructed. An empty result is no error here: callers ask Existe().
    TLinha(TConexao& c, const QString& sql, const std::function<void(TConsulta&)>& p) : q(c, sql) {
        p(q);
        q.Abrir();
    }
    bool Existe() const { return !q.Vazia(); }
    bool Nulo(const char* n) const { return q.Campo(QLatin1String(n)).EhNulo(); }
    QString T(const char* n) const { return q.Campo(QLatin1String(n)).ComoTexto(); }
    int I(const char* n) const { return q.Campo(QLatin1String(n)).ComoInteiro(); }
    Decimal D(const char* n) const { return q.Campo(QLatin1String(n)).ComoDecimal(); }
    QDate Data(const char* n) const { return q.Campo(QLatin1String(n)).ComoData(); }
    // Flag columns count as on for "S" in either case and with blanks around it; any other text is
    // off.
    bool S(const char* n) const { return T(n).trimmed().toUpper() == QLatin1String("S"); }
    // Null is tested first, so an unset boolean column reads as false.
    bool B(const char* n) const { return !Nulo(n) && q.Campo(QLatin1String(n)).Valor().toBool(); }
};

QString Dig(const QString& s) { return ApenasDigitos(s); }
Decimal R2(const Decimal& v) { return v.Arredondado(2); }
// Money for messages and texts in Brazilian format: 1234.5 gives "1.234,50". The Decimal is
// rounded before it becomes a double, so binary fractions do not decide the cents.
QString Moeda(const Decimal& v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(R2(v).ParaDouble(), 'f', 2); }

// CEP as a number: digits, no leading zeros kept by the layout's 8 positions.
QString Cep(const QString& s) {
    const QString d = Dig(s);
    // A CEP that lost its leading zero gets it back: "1310-100" gives "1310100" and then
    // "01310100". Longer input is not cut, and input without digits stays empty instead of
    // becoming eight zeros.
    return d.isEmpty() ? QString() : d.rightJustified(8, QLatin1Char('0'));
}

// The stored purpose counts from 0 and the layout's from 1, so a stored "3" (return) goes out as
// "4". Text that is no number reads as 0 and gives "1"; values outside 0 to 3 are pulled to the
// nearest end first.
QString FinNFe(const QString& finalidade) {
    const int f = finalidade.trimmed().toInt();
    return QString::number(qBound(0, f, 3) + 1);
}

// Codes 0 to 3 pass unchanged. Everything else, empty text included, becomes 9, the layout's code
// for no freight.
QString ModFrete(const QString& tipo) {
    const QString t = tipo.trimmed();
    if (t == QLatin1String("0") || t == QLatin1String("1") || t == QLatin1String("2") || t == QLatin1String("3")) return t;
    return QStringLiteral("9");
}

// The stored value is a position in this list, not the layout's code: 0 gives "01", 5 gives "10"
// and 15 gives "90" (no payment). Inserting a code in the middle would change the meaning of notes
// already stored. The card test in MontarXMLNFe also relies on positions 2 and 3 being "03" and
// "04".
QString CodigoTPag(int chave) {
    static const char* codigos[] = {"01", "02", "03", "04", "05", "10", "11", "12", "13",
                                    "14", "15", "16", "17", "18", "19", "90", "98", "99"};
    return chave >= 0 && chave < 18 ? QString::fromLatin1(codigos[chave]) : QStringLiteral("99");
}

// The stored position is one below the layout's code, padded to two digits: 0 gives "01" and 10
// gives "11". Position 9 is the gap between the two ranges and gives "99", as do negative and
// larger values.
QString CodigoTBand(int chave) {
    if (chave >= 0 && chave <= 8) return QStringLiteral("%1").arg(chave + 1, 2, 10, QLatin1Char('0'));
    if (chave >= 10 && chave <= 26) return QStringLiteral("%1").arg(chave + 1, 2, 10, QLatin1Char('0'));
    return QStringLiteral("99");
}

// The stored totals must still be what the items add up to: a note saved
// before an item changed would go out with the wrong value.
void ConferirTotal(const Decimal& itens, const Decimal& gravado, const char* evento, const char* mensagem) {
    const Decimal a = R2(itens), b = R2(gravado);
    Decimal dif = a - b;
    if (dif < Decimal()) dif = -dif;
    // Decimal(9, 3) is 0.009. Both sides are already rounded to cents, so the smallest possible
    // difference, 0.01, is above it and just equal amounts pass.
    if (!(dif > Decimal(9, 3))) return;
    LogAviso(kNFe, QString::fromUtf8(evento),
             QStringLiteral("itens %1 x gravado %2 - transmissao barrada").arg(a.ParaTexto(), b.ParaTexto()));
    // The message must carry %1 for the items' sum and %2 for the stored value, in that order.
    throw Excecao(QString::fromUtf8(mensagem).arg(Moeda(a), Moeda(b)));
}

// Copies one NFE_DETALHE row into the item builder's input. The stored tax figures go in as they
// are; nothing is calculated here. The product row is optional and supplies what the item row
// lacks or what should follow the current register.
void ItemFiscalDaNFe(const TLinha& r, const TLinha* produto, TItemFiscalEntrada& E) {
    // Clearing first matters: nullable keys such as FK_GRADE, FK_LOTE and MODBCST are assigned
    // below just when they hold a value, and otherwise keep the cleared state.
    LimparItemFiscalEntrada(E);
    E.Item = r.I("ITEM");
    E.IdProduto = r.I("ID_PRODUTO");
    // The description, like the CEST below, follows the product register when the product still
    // exists, so a correction made there reaches the note without saving it again. The item's own
    // text is the fallback.
    E.Descricao = produto && produto->Existe() ? produto->T("DESCRICAO") : r.T("DESCRICAO");
    if (!r.Nulo("FK_GRADE")) E.FkGrade = r.I("FK_GRADE");
    E.CodBarra = r.T("COD_BARRA");
    E.NCM = r.T("NCM");
    E.CEST = produto && produto->Existe() ? produto->T("CEST") : r.T("CEST");
    E.CFOP = r.T("CFOP");
    E.Unidade = r.T("UNIDADE");
    E.Qtd = r.D("QTD");
    E.Preco = r.D("PRECO");
    E.ValorItem = r.D("TOTAL");
    E.Desconto = r.D("DESCONTO");
    E.Outros = r.D("OUTROS");
    E.Frete = r.D("FRETE");
    E.Seguro = r.D("SEGURO");
    if (!r.Nulo("FK_LOTE")) E.FkLote = r.I("FK_LOTE");
    E.CST = r.T("CST");
    E.CSOSN = r.T("CSOSN");
    E.BaseICMS = r.D("BASE_ICMS");
    E.AliqICMS = r.D("ALIQ_ICMS");
    E.ValorICMS = r.D("VALOR_ICMS");
    E.BaseICMSST = r.D("BASE_ICMS_ST");
    E.ValorICMSST = r.D("VALOR_ICMS_ST");
    E.PstRet = r.D("PST_RET");
    E.VIcmsSubstituto = r.D("VICMS_SUBSTITUTO");
    // Tells an MVA that was never filled in from one stored as zero, which the value alone could
    // not show.
    E.MVAInformado = !r.Nulo("MVA");
    E.MVA = r.D("MVA");
    if (produto && produto->Existe()) {
        E.MVAVirtual = produto->D("MVA");
        E.ReducaoBase = produto->D("REDUCAO_BASE");
    }
    E.PIcmsDeferido = r.D("PICMSDEFERIDO");
    if (!r.Nulo("MODBCST")) E.ModBCST = r.I("MODBCST");
    E.PRedBCST = r.D("P_RED_BC_ST");
    E.VBCFCP = r.D("VBCFCP");
    E.PFCP = r.D("P_FCP");
    E.VFCPProprio = r.D("VALOR_FCP");
    E.VBCFCPST = r.D("VBCFCPST");
    E.PFCPST = r.D("P_FCP_ST");
    E.VFCPST = r.D("VALOR_FCP_ST");
    E.VBCFCPSTRet = r.D("VBCFCPSTRET");
    E.PFCPSTRet = r.D("P_FCP_ST_RET");
    E.VFCPSTRet = r.D("VALOR_FCP_ST_RET");
    E.VBCUFDest = r.D("VBCUFDEST");
    E.VFCP = r.D("VFCP");
    E.PIcmsUFDest = r.D("PICMSUFDEST");
    E.PIcmsInter = r.D("PICMSINTER");
    E.PIcmsInterPart = r.D("PICMSINTERPART");
    E.VFCPUFDest = r.D("VFCPUFDEST");
    E.VIcmsUFDest = r.D("VICMSUFDEST");
    E.VIcmsUFRemet = r.D("VICMSUFREMET");
    E.CST_IPI = r.T("CST_IPI");
    E.AliqIPI = r.D("ALIQ_IPI");
    E.BaseIPI = r.D("BASE_IPI");
    E.ValorIPI = r.D("VALOR_IPI");
    E.CST_PIS = r.T("CST_PIS");
    E.CST_COFINS = r.T("CST_COFINS");
    E.BasePIS = r.D("BASE_PIS_ICMS");
    E.AliqPIS = r.D("ALIQ_PIS_ICMS");
    E.ValorPIS = r.D("VALOR_PIS_ICMS");
    E.BaseCOFINS = r.D("BASE_COFINS_ICMS");
    E.AliqCOFINS = r.D("ALIQ_COFINS_ICMS");
    E.ValorCOFINS = r.D("VALOR_COFINS_ICMS");
    E.TribFed = r.D("TRIB_FED");
    E.TribImp = r.D("TRIB_IMP");
    E.TribEst = r.D("TRIB_EST");
    E.TribMun = r.D("TRIB_MUN");
    E.NItemPed = r.Nulo("NPEDIDO") ? QString() : r.T("NPEDIDO");
    E.PDevol = r.D("PDEVOL");
    E.VIPIDevol = r.D("VIPIDEVOL");
    E.InfoAdicionais = r.T("INFO_ADICIONAIS");
    E.NumeroSerie = r.T("NUMERO_SERIE");
    E.VICMSDeson = r.D("VICMSDESON");
    // The stored reason is an ordinal in which 0 can be a real choice, so -1 stands for no reason
    // given.
    E.MotDesOrdinal = r.Nulo("MOTDESICMS") ? -1 : r.I("MOTDESICMS");
    E.DeduzDeson = r.S("DEDUZ_DESON");
}

// The items' products value against the note's: a rounding gap (at most one
// cent per item) goes onto the last item; a larger one means the stored note
// no longer matches its items, and the note is refused instead of altered.
void AjustarValorDosProdutos(TInfNFe& n, const Decimal& subtotal, int codigo) {
    // Without items there is no last item to take the gap, and back() on an empty vector is
    // undefined.
    if (n.det.empty()) return;
    Decimal soma;
    for (const TDet& det : n.det) soma += det.prod.vProd;
    // Positive when the note holds more than its items. Stored 100.00 against items of 99.99 gives
    // +0.01, which the last item receives.
    const Decimal dif = R2(subtotal) - R2(soma);
    if (dif.EhZero()) return;
    // The item count read as cents: 3 items allow a gap of up to 0.03, and 0.04 is refused.
    const Decimal limite = Decimal(static_cast<int64_t>(n.det.size()), 2);
    if ((dif < Decimal() ? -dif : dif) > limite) {
        LogAviso(kNFe, QStringLiteral("valor dos produtos divergente"),
                 QStringLiteral("nota %1 | itens %2 x gravado %3 - transmissao barrada")
                     .arg(codigo).arg(R2(soma).ParaTexto(), R2(subtotal).ParaTexto()));
        throw Excecao(QStringLiteral("O valor dos produtos dos itens soma R$ %1, mas a nota foi gravada com R$ %2. Abra a "
                                     "nota e grave de novo (F2 - Gravar) para o total ser refeito; depois transmita.")
                          .arg(Moeda(soma), Moeda(subtotal)));
    }
    TProd& p = n.det.back().prod;
    p.vProd = p.vProd + dif;
    // The unit price is derived again so that quantity times price still meets the changed product
    // value: 10.01 over 4 units gives 2.5025. The quantity test avoids dividing by zero, in which
    // case the old price stays.
    if (p.qCom > Decimal()) p.vUnCom = p.vProd.Dividido(p.qCom, 4);
    if (p.qTrib > Decimal()) p.vUnTrib = p.vProd.Dividido(p.qTrib, 4);
}
}  // namespace

TMontagemXMLNFe::TMontagemXMLNFe(TDados& dados) : d(dados) {}

// Picks the accountant's CNPJ for the authorised reader, taking the lowest CODIGO of the company
// that has one filled in. No such row, a wrong digit count or a database error gives the caller's
// default instead, the last two with a log entry. A failure here therefore does not stop the note.
QString TMontagemXMLNFe::CNPJParaAutXML(int empresa, const QString& padrao) {
    try {
        TConsulta q(d.Conexao, QStringLiteral("select first 1 CNPJ from CONTADOR where FK_EMPRESA = :EMP and CNPJ is not null "
                                              "and char_length(trim(CNPJ)) > 0 order by CODIGO"));
        q.Param("EMP").ComoInteiro(empresa);
        q.Abrir();
        if (q.Vazia()) return padrao;
        const QString cnpj = q.Campo(0).ComoTexto();
        // Digits are counted without punctuation, but the stored text is returned as it is;
        // IncluirAutXML strips it again.
        if (Dig(cnpj).size() == 14) return cnpj;
        LogAviso(kNFe, QStringLiteral("contador para o autXML"),
                 QStringLiteral("CNPJ do contador nao tem 14 digitos (") + cnpj + QStringLiteral(") -- usando o CNPJ da Sefaz"));
    } catch (const Excecao& e) {
        LogErro(kNFe, QStringLiteral("contador para o autXML"),
                e.Classe() + QStringLiteral(": ") + e.Mensagem() + QStringLiteral(" -- usando o CNPJ da Sefaz"));
    } catch (const std::exception& e) {
        LogErro(kNFe, QStringLiteral("contador para o autXML"),
                QStringLiteral("Exception: ") + MensagemDaExcecao(e) + QStringLiteral(" -- usando o CNPJ da Sefaz"));
    }
    return padrao;
}

// Adds a reader to autXML unless the CNPJ is malformed, already belongs to a party of the note or
// is already listed. Each refusal is logged and the note goes on without the entry. Call it after
// issuer and recipient are filled, since it compares against both.
void TMontagemXMLNFe::IncluirAutXML(TNFe& nfe, const QString& cnpjInformado, const QString& ufEmitente) {
    const QString cnpj = Dig(cnpjInformado);
    if (cnpj.size() != 14) {
        LogAviso(kNFe, QStringLiteral("autXML nao incluido"), QStringLiteral("CNPJ invalido: ") + cnpjInformado);
        return;
    }
    const TInfNFe& n = nfe.infNFe;
    // The recipient has either CNPJ or CPF filled, so joining the two gives whichever exists. An
    // 11-digit CPF or a missing recipient can never equal the 14 digits compared below.
    const QString dest = n.dest ? Dig(n.dest->CNPJ + n.dest->CPF) : QString();
    if (cnpj == Dig(n.emitente.CNPJ) || cnpj == dest) {
        LogInfo(kNFe, QStringLiteral("autXML dispensado"),
                QStringLiteral("CNPJ ") + cnpj + QStringLiteral(" ja e o emitente ou o destinatario da nota"));
        return;
    }
    for (const TAutXML& a : n.autXML)
        if (Dig(a.CNPJ) == cnpj) {
            LogInfo(kNFe, QStringLiteral("autXML ja presente"), QStringLiteral("CNPJ ") + cnpj);
            return;
        }
    nfe.infNFe.autXML.push_back({cnpj, {}});
    LogInfo(kNFe, QStringLiteral("autXML incluido"), QStringLiteral("CNPJ ") + cnpj + QStringLiteral(" | UF do emitente ") + ufEmitente);
}

// Builds the unsigned note for NFE_MASTER row codigo. The number comes from the caller and not
// from the row, and forma decides the contingency fields. Inconsistent data ends in an Excecao
// with a text for the user, and no partial note is returned. Each call starts the return diagnosis
// in m_devol afresh.
TNFe TMontagemXMLNFe::MontarXMLNFe(int codigo, const QString& numero, const TFormaEmissaoNFe& forma) {
    TConexao& c = d.Conexao;
    const TLinha nota(c, QStringLiteral("select * from NFE_MASTER where CODIGO = :C"),
                      [&](TConsulta& q) { q.Param("C").ComoInteiro(codigo); });
    if (!nota.Existe()) throw Excecao(QStringLiteral("A NF-e %1 não foi encontrada.").arg(codigo));
    const int empresa = nota.I("FKEMPRESA");
    const TLinha emp(c, QStringLiteral("select * from EMPRESA where CODIGO = :E"),
                     [&](TConsulta& q) { q.Param("E").ComoInteiro(empresa); });
    // A company without a parameters row is accepted: the environment is then resolved from an
    // empty QVariant and the note's carrier is not compared with a default. AMBIENTE must stay the
    // first column, because it is read by position further down.
    const TLinha par(c, QStringLiteral("select AMBIENTE, TRANSPORTADOR_PADRAO from VENDAS_PARAMETROS where EMPRESA = :E"),
                     [&](TConsulta& q) { q.Param("E").ComoInteiro(empresa); });
    // This compares the stored purpose, before FinNFe adds one to it. The flag changes the
    // direction, the references, the payment and the invoice below.
    const bool devolucao = nota.T("FINALIDADE").trimmed() == QLatin1String("3");
    const QString cfopNota = nota.T("CFOP").trimmed();
    const QString ufEmit = emp.T("UF").trimmed().toUpper();

    // 1. The vehicle's plate goes into the additional information only.
    const QString placa = nota.T("PLACA").trimmed();
    // Needs at least seven characters, so a partly typed plate is left out. "ABC1D23" with "SP"
    // gives " Placa Veículo:ABC1D23-SP".
    const QString textoVeiculo =
        placa.size() > 6 ? QStringLiteral(" Placa Veículo:") + placa + QLatin1Char('-') + nota.T("UFPLACA").trimmed() : QString();

    TNFe nfe;
    TInfNFe& n = nfe.infNFe;
    TIde& ide = n.ide;
    // 3. Identification.
    {
        TConsulta q(c, QStringLiteral("select DESCRICAO from CFOP where CODIGO = :C"));
        q.Param("C").ComoInteiro(nota.I("CFOP"));
        q.Abrir();
        // An unknown CFOP leaves the operation's description empty; a known one is cut to the 60
        // characters the layout accepts.
        ide.natOp = q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed().left(60);
    }
    ide.indFinal = nota.S("CONSUMIDOR_FINAL") ? QStringLiteral("1") : QStringLiteral("0");
    ide.indPres = QStringLiteral("1");
    ide.mod = QStringLiteral("55");
    // Going through an integer drops leading zeros, which the layout does not take: "001" becomes
    // "1". Text that is no number becomes "0".
    ide.serie = QString::number(nota.T("SERIE").trimmed().toInt());
    bool ok = false;
    const int nNF = numero.trimmed().toInt(&ok);
    ide.nNF = QString::number(ok ? nNF : 0);
    ide.cNF = nota.T("CNF").trimmed();
    // Issue, exit and contingency times all use the zone of the issuer's state and city, so the
    // offset in the XML does not depend on the machine's own setting.
    const QTimeZone fuso = HoraLegal::Fuso(ufEmit, emp.T("ID_CIDADE").trimmed());
    // The issue date is read as a plain date, so its time is midnight in the issuer's zone. The
    // exit date below takes the current legal time instead.
    ide.dhEmi = QDateTime(nota.Data("DATA_EMISSAO"), QTime(0, 0), fuso);
    ide.dhSaiEnt = QDateTime(nota.Data("DATA_SAIDA"), HoraLegal::Agora(ufEmit, emp.T("ID_CIDADE").trimmed()).time(), fuso);
    // A note without an exit date carries a null date-time, not a time attached to no date.
    if (!nota.Data("DATA_SAIDA").isValid()) ide.dhSaiEnt = QDateTime();
    // On a return the direction follows the CFOP's first digit and not MOVIMENTO: 1202 gives "0"
    // (entry) and 5202 gives "1" (exit). An empty CFOP falls on the exit side.
    if (devolucao) {
        const QChar primeiro = cfopNota.isEmpty() ? QChar() : cfopNota.at(0);
        ide.tpNF = primeiro == QLatin1Char('1') || primeiro == QLatin1Char('2') || primeiro == QLatin1Char('3')
                       ? QStringLiteral("0") : QStringLiteral("1");
    } else {
        ide.tpNF = nota.T("MOVIMENTO").trimmed() == QLatin1String("S") ? QStringLiteral("1") : QStringLiteral("0");
    }
    ide.tpEmis = QString::number(TipoEmissaoParaCodigo(forma.Forma));
    // The environment has one reading: the parameter's stored code.
    ide.tpAmb = QString::number(ConfiguracaoNFe::AmbienteDoParametro(par.Existe() ? par.q.Campo(0).Valor() : QVariant()));
    // procEmi keeps the component's default: issued by the taxpayer's own program.
    ide.procEmi = QStringLiteral("0");
    ide.verProc = QStringLiteral("1.0");
    ide.cUF = emp.T("ID_UF").trimmed();
    ide.cMunFG = emp.T("ID_CIDADE").trimmed();
    ide.finNFe = FinNFe(nota.T("FINALIDADE"));
    // Date and reason of contingency belong just to the non-normal forms. The instant is kept and
    // merely expressed in the issuer's zone; an invalid one is left null.
    if (forma.Forma != TFormaEmissao::teNormal) {
        ide.dhCont = forma.DhContingencia.isValid() ? forma.DhContingencia.toTimeZone(fuso) : QDateTime();
        ide.xJust = NormalizarJustificativa(forma.Motivo);
    }
    ide.tpImp = TpImp;

    // 4. Referenced documents and the return's item references.
    m_devol = TReferenciaDevolucao();
    // Chooses between two exclusive ways to reference the original document: on each item, or as a
    // list for the whole note. It becomes true just for a return whose items are all completely
    // referenced.
    bool refPorItem = false;
    // The one access key shared by all the note's references, empty when there is none or more
    // than one. It stands in for items that name an item number but no key.
    QString chaveUnica;
    std::map<int, std::pair<QString, int>> refItens;   // ITEM -> (CHAVE_REF, ITEM_REF)
    QStringList referencias;
    {
        TConsulta q(c, QStringLiteral("select REFERENCIA from NFE_REFERENCIA where FK_NFE = :C order by CODIGO"));
        q.Param("C").ComoInteiro(codigo);
        q.Abrir();
        for (; !q.Eof(); q.Proximo()) referencias << q.Campo(0).ComoTexto();
    }
    if (devolucao) {
        for (const QString& r : referencias) {
            const QString k = r.trimmed();
            // An access key has 44 characters. Other texts cannot identify the single origin, but
            // still count for the note-level list further down.
            if (k.size() != 44) continue;
            // References A, A leave A as the single key. References A, B clear it, set DuasChaves
            // and stop, since no item could then tell which of the two it belongs to.
            if (chaveUnica.isEmpty() && !m_devol.DuasChaves) {
                chaveUnica = k;
            } else if (k != chaveUnica) {
                chaveUnica.clear();
                m_devol.DuasChaves = true;
                break;
            }
        }
        try {
            TConsulta q(c, QStringLiteral(
                               "select count(*) TOT, sum(case when coalesce(ITEM_REF, 0) > 0 then 1 else 0 end) COMITEM, "
                               "sum(case when char_length(trim(coalesce(CHAVE_REF, ''))) = 44 then 1 else 0 end) COMCHAVE "
                               "from NFE_DETALHE where FKNFE = :FK"));
            q.Param("FK").ComoInteiro(codigo);
            q.Abrir();
            const int tot = q.Campo(0).ComoInteiro(), comItem = q.Campo(1).ComoInteiro(), comChave = q.Campo(2).ComoInteiro();
            // Each item needs an item number, plus either its own key or the single one. Three
            // items with three numbers and two keys qualify if there is a single key; with two
            // numbers they do not, and the whole note falls back to the list. A note without items
            // gives tot 0 and never qualifies.
            refPorItem = tot >= 1 && comItem == tot && (comChave == tot || !chaveUnica.isEmpty());
            m_devol.FaltaItem = comItem < tot;
            m_devol.FaltaChave = comChave < tot && chaveUnica.isEmpty();
            if (refPorItem) {
                TConsulta r(c, QStringLiteral("select ITEM, CHAVE_REF, ITEM_REF from NFE_DETALHE where FKNFE = :FK"));
                r.Param("FK").ComoInteiro(codigo);
                r.Abrir();
                for (; !r.Eof(); r.Proximo())
                    refItens[r.Campo(0).ComoInteiro()] = {r.Campo(1).ComoTexto().trimmed(), r.Campo(2).ComoInteiro()};
            }
        } catch (const std::exception&) {
            // A failure may come after the flag was set, halfway through filling refItens.
            // Resetting it keeps a partial map from being used, and the note is referenced as a
            // whole.
            refPorItem = false;
        }
        // Left with FaltaItem, FaltaChave and DuasChaves in m_devol, so that the reason for the
        // missing item references can be read after the build.
        m_devol.SemRefItem = !refPorItem;
    }
    if (!refPorItem)
        for (const QString& r : referencias)
            if (!r.trimmed().isEmpty()) {
                TNFref ref;
                ref.refNFe = r.trimmed();
                ide.NFref.push_back(ref);
            }

    // 5. Government purchase (tax reform).
    const int cliente = nota.I("ID_CLIENTE");
    bool governamental = false;
    int tipoEnte = 0;
    // The query with TIPO_ENTE_GOV is tried first. If it fails, the customer is read again without
    // that column and the type stays 0, meaning not informed. An error in the second query is not
    // caught here and ends the build.
    try {
        TConsulta q(c, QStringLiteral("select GOVERNAMENTAL, TIPO_ENTE_GOV from PESSOA where CODIGO = :C"));
        q.Param("C").ComoInteiro(cliente);
        q.Abrir();
        if (!q.Vazia()) {
            governamental = q.Campo(0).ComoTexto().trimmed().toUpper() == QLatin1String("S");
            tipoEnte = q.Campo(1).EhNulo() ? 0 : q.Campo(1).ComoInteiro();
        }
    } catch (const std::exception& e) {
        LogErro(kFiscal, QStringLiteral("PESSOA sem TIPO_ENTE_GOV (migracao pendente?)"), MensagemDaExcecao(e));
        TConsulta q(c, QStringLiteral("select GOVERNAMENTAL from PESSOA where CODIGO = :C"));
        q.Param("C").ComoInteiro(cliente);
        q.Abrir();
        governamental = !q.Vazia() && q.Campo(0).ComoTexto().trimmed().toUpper() == QLatin1String("S");
    }
    // The year comes from the clock at build time. It selects the government reducer and is also
    // handed to the item builder.
    const int ano = Relogio::Agora().date().year();
    const bool reforma = emp.B("ATIVAR_REFORMA");
    Decimal redutor;
    bool compraGov = false;
    // The reducer matters just for a government customer of a company with the reform switched on.
    // Otherwise compraGov stays false and no gCompraGov group is written.
    if (governamental && reforma) {
        if (!RedutorCompraGov(ano, redutor))
            throw Excecao(QStringLiteral("O redutor de compra governamental de %1 (LC 214/2025, art. 472) ainda não está no "
                                         "sistema. Atualize o sistema antes de emitir para cliente Governamental com a Reforma "
                                         "ligada.").arg(ano));
        // With a zero reducer the note goes out as an ordinary sale, so a missing entity type is
        // merely logged. With a positive one the type is written in gCompraGov, and a value
        // outside 1 to 6 refuses the note.
        if (!(redutor > Decimal())) {
            if (tipoEnte < 1 || tipoEnte > 6)
                LogAviso(kFiscal, QStringLiteral("cliente Governamental sem o tipo de ente no cadastro"),
                         QStringLiteral("venda %1 | cliente %2 | informe em Contatos > Parametros antes de 2027").arg(codigo).arg(cliente));
        } else {
            if (tipoEnte < 1 || tipoEnte > 6)
                throw Excecao(QStringLiteral("O cliente está marcado como GOVERNAMENTAL, mas sem o tipo de ente (União, Estado, "
                                             "Município...).\r\nInforme o tipo em Contatos > Parâmetros e transmita de novo. "
                                             "Prefeitura, secretaria e fundo municipal são MUNICÍPIO."));
            compraGov = true;
            ide.cMunFGIBS = emp.T("ID_CIDADE").trimmed();
            ide.gCompraGov = TCompraGov{QString::number(tipoEnte), redutor, QStringLiteral("1")};
            LogInfo(kFiscal, QStringLiteral("NF-e de compra governamental"),
                    QStringLiteral("venda %1 | ente %2 | redutor %3 | ano %4").arg(codigo).arg(tipoEnte)
                        .arg(redutor.Arredondado(4).ParaTexto()).arg(ano));
        }
    }
    // Keeps the pair given to the item builder consistent: without a government purchase the
    // reducer is exactly zero.
    if (!compraGov) redutor = Decimal();

    // 7. Issuer.
    TEmit& e = n.emitente;
    e.CNPJ = Dig(emp.T("CNPJ"));
    e.IE = Dig(emp.T("IE"));
    e.xNome = emp.T("RAZAO").trimmed();
    e.xFant = emp.T("FANTASIA").trimmed();
    e.enderEmit = {emp.T("ENDERECO").trimmed(), emp.T("NUMERO").trimmed(), emp.T("COMPLEMENTO").trimmed(),
                   emp.T("BAIRRO").trimmed(), emp.T("ID_CIDADE").trimmed(), emp.T("CIDADE").trimmed(), ufEmit,
                   Cep(emp.T("CEP")), QStringLiteral("1058"), QStringLiteral("BRASIL"), Dig(emp.T("FONE"))};
    e.IM = emp.T("IM").trimmed();
    e.CNAE = Dig(emp.T("CNAE"));
    const int crt = emp.I("CRT");
    // A tax regime outside 1 to 4, such as an unfilled column, goes out as "3", the normal regime.
    e.CRT = crt >= 1 && crt <= 4 ? QString::number(crt) : QStringLiteral("3");
    // The layout accepts the CNAE just together with the municipal registration, so without IM it
    // has to go.
    if (e.IM.isEmpty()) e.CNAE.clear();

    // 8. Recipient.
    const TLinha p(c, QStringLiteral("select * from PESSOA where CODIGO = :cod"), [&](TConsulta& q) { q.Param("cod").ComoInteiro(cliente); });
    {
        // Gathers all the gaps before refusing, so the user can complete the register in one
        // visit. After this block the customer row is known to exist, which the reads of p below
        // depend on.
        QString falta;
        if (!p.Existe()) {
            falta = QStringLiteral("\r\n- CPF/CNPJ");
        } else {
            const std::vector<std::pair<const char*, const char*>> obrigatorios{
                {"CNPJ", "- CPF/CNPJ"}, {"RAZAO", "- Nome / Razão social"}, {"ENDERECO", "- Endereço"},
                {"NUMERO", "- Número"}, {"BAIRRO", "- Bairro"}};
            for (const auto& [col, texto] : obrigatorios)
                if (p.Nulo(col)) falta += kCRLF + QString::fromUtf8(texto);
            if (p.Nulo("CODMUN") || p.Nulo("MUNICIPIO")) falta += kCRLF + QStringLiteral("- Município (cidade)");
            if (p.Nulo("UF")) falta += kCRLF + QStringLiteral("- UF");
        }
        if (!falta.isEmpty()) {
            // The screen message lists one gap per line; the log entry needs the same list on a
            // single line.
            QString junto = falta;
            junto.replace(kCRLF, QStringLiteral(" "));
            LogAviso(kNFe, QStringLiteral("destinatario com cadastro incompleto"),
                     QStringLiteral("cliente %1 | falta:").arg(cliente) + junto);
            throw Excecao(QStringLiteral("O cadastro do cliente desta nota está incompleto. Falta preencher:") + falta + kCRLF + kCRLF +
                          QStringLiteral("Complete o cadastro do cliente, grave e transmita a nota de novo."));
        }
    }
    TDest dest;
    // The document's length decides the field: 11 digits make a CPF, anything else goes out as a
    // CNPJ.
    const QString doc = Dig(p.T("CNPJ"));
    (doc.size() == 11 ? dest.CPF : dest.CNPJ) = doc;
    dest.xNome = p.T("RAZAO").trimmed();
    bool isentoNumero = false;
    // ISENTO holds a number: 0 is a contributor, 1 exempt and other values a non-contributor. Text
    // that is no number is treated as 0, and the IE test below then settles such records.
    int contribuinte = p.T("ISENTO").trimmed().toInt(&isentoNumero);
    if (!isentoNumero) contribuinte = 0;
    const QString ieDest = Dig(p.T("IE"));
    // A person with a CPF and no IE is a non-contributor whatever the register says. This has to
    // come before the choice of indIEDest.
    if (doc.size() == 11 && p.T("IE").trimmed().isEmpty()) contribuinte = 2;
    if (contribuinte == 0) {
        dest.indIEDest = QStringLiteral("1");
        dest.IE = ieDest;
    } else if (contribuinte == 1) {
        dest.indIEDest = QStringLiteral("2");
        dest.IE = ieDest;
    } else {
        dest.indIEDest = QStringLiteral("9");
    }
    // The layout demands an IE with indIEDest 1. A company marked 0 whose IE reads "ISENTO" has no
    // digits left, so it goes out as "9" without IE, and a log entry asks for the register to be
    // corrected.
    if (dest.indIEDest == QLatin1String("1") && dest.IE.trimmed().isEmpty()) {
        LogAviso(kNFe, QStringLiteral("destinatario sem IE tratado como nao contribuinte"),
                 QStringLiteral("cliente %1 doc %2 ISENTO=%3 - cadastro contribuinte (ou antigo) sem IE; acerte o tipo de "
                                "contribuinte no cadastro do cliente").arg(cliente).arg(doc, p.T("ISENTO")));
        dest.indIEDest = QStringLiteral("9");
        dest.IE.clear();
    }
    // An exempt recipient (indIEDest 2) carries no IE number in the layout.
    if (dest.indIEDest == QLatin1String("2")) dest.IE.clear();
    TEndereco end;
    end.fone = Dig(p.T("FONE1"));
    end.CEP = Cep(p.T("CEP"));
    end.xLgr = p.T("ENDERECO").trimmed();
    end.nro = p.T("NUMERO").trimmed();
    end.xCpl = p.T("COMPLEMENTO").trimmed().left(60);
    end.xBairro = p.T("BAIRRO").trimmed();
    end.cMun = p.T("CODMUN").trimmed();
    end.xMun = p.T("MUNICIPIO").trimmed();
    end.UF = p.T("UF").trimmed().toUpper();
    end.cPais = QStringLiteral("1058");
    end.xPais = QStringLiteral("BRASIL");
    dest.enderDest = end;
    // idDest: interstate when the states differ; never abroad (3).
    ide.idDest = end.UF != ufEmit ? QStringLiteral("2") : QStringLiteral("1");
    // The recipient is copied into the note here, so any later change to the local dest would not
    // reach the XML. IncluirAutXML further down needs it in place.
    n.dest = dest;

    // 10. Items and totals.
    TContextoEmissao ctx;
    ctx.Modelo = TModeloItem::miNFe55;
    ctx.Conexao = &c;
    ctx.CRT = crt;
    ctx.InformarGTIN = emp.S("INFORMAR_GTIN");
    ctx.UFEmitente = ufEmit;
    ctx.UFDestino = end.UF;
    ctx.UFClienteST = p.T("UF").trimmed().toUpper();
    // Uses the indIEDest already corrected above, so a customer marked as contributor but lacking
    // an IE is taxed as the non-contributor that the XML declares.
    ctx.DestNaoContribuinte = dest.indIEDest == QLatin1String("9");
    ctx.AtivarReforma = reforma;
    ctx.AliqIBSTexto = emp.T("ALIQ_IBS");
    ctx.AliqCBSTexto = emp.T("ALIQ_CBS");
    ctx.Finalidade = nota.T("FINALIDADE").trimmed();
    ctx.XPed = nota.T("NPEDIDO").trimmed();
    // 'T' (the column's default) and 'S' both switch it on.
    ctx.InfAdProdAtivo = emp.S("INFADPROD") || emp.T("INFADPROD").trimmed().toUpper() == QLatin1String("T");
    ctx.CompraGovernamental = compraGov;
    ctx.TipoEnteGov = tipoEnte;
    ctx.RedutorGov = redutor;
    ctx.AnoEmissao = ano;
    // One set of register readings for the whole note, filled once by Carregar below and shared
    // with the builder through the context.
    ctx.Leituras = std::make_shared<TLeiturasFiscais>();
    TTotaisItemFiscal totais;
    LimparTotaisItemFiscal(totais);
    {
        // This cursor sets the item order, which the last-item adjustment at the end relies on.
        // Each row is then read again by CODIGO so that the TLinha accessors can be used on it.
        TConsulta itens(c, QStringLiteral("select * from NFE_DETALHE where FKNFE = :C order by ITEM"));
        itens.Param("C").ComoInteiro(codigo);
        itens.Abrir();
        std::vector<TItemFiscalEntrada> entradas;
        std::vector<std::optional<TDFeReferenciado>> referenciados;
        for (; !itens.Eof(); itens.Proximo()) {
            TLinha linha(c, QStringLiteral("select * from NFE_DETALHE where CODIGO = :C"),
                         [&](TConsulta& q) { q.Param("C").ComoInteiro(itens.Campo(QStringLiteral("CODIGO")).ComoInteiro()); });
            const TLinha produto(c, QStringLiteral("select DESCRICAO, CEST, MVA, REDUCAO_BASE from PRODUTO where CODIGO = :P"),
                                 [&](TConsulta& q) { q.Param("P").ComoInteiro(linha.I("ID_PRODUTO")); });
            // An entry is added for each item, even an empty one, so that the position here stays
            // the position in entradas.
            std::optional<TDFeReferenciado>& ref = referenciados.emplace_back();
            if (refPorItem) {
                // Items absent from the map stay without a reference. One whose own key does not
                // have 44 characters uses the single key, which refPorItem guarantees to exist in
                // that case.
                const auto it = refItens.find(linha.I("ITEM"));
                if (it != refItens.end())
                    ref = TDFeReferenciado{it->second.first.size() == 44 ? it->second.first : chaveUnica,
                                           QString::number(it->second.second)};
            }
            ItemFiscalDaNFe(linha, &produto, entradas.emplace_back());
        }
        // The readings must be loaded after all items are gathered and before the builder runs,
        // since it works from this same context.
        ctx.Leituras->Carregar(ctx, entradas);
        // The builder never touches the referenced document; it goes with its item afterwards.
        std::vector<TDet> dets;
        std::vector<TItemFiscalSaida> saidas;
        MontarItensFiscais(dets, entradas, ctx, saidas, totais);
        // Matches built items and references by position, so the builder has to return one TDet
        // per input, in the same order.
        for (size_t i = 0; i < dets.size(); ++i) {
            dets[i].DFeReferenciado = std::move(referenciados[i]);
            n.det.push_back(std::move(dets[i]));
        }
    }
    // These three amounts enter or explain the note's total, which is taken from the stored row.
    // They are compared before anything is written, and a difference of one cent already refuses
    // the note.
    ConferirTotal(totais.VICMSMonoReten, nota.D("VALOR_ICMS_MONO_RETEN"), "ICMS mono retido divergente",
                  "O ICMS monofásico retido dos itens (CST 15) soma R$ %1, mas a nota foi gravada com R$ %2. Abra a nota e "
                  "grave de novo (F2 - Gravar) para o total ser refeito; depois transmita.");
    ConferirTotal(totais.VICMSDesonDeduzido, nota.D("TOTAL_DESONERACAO"), "ICMS desonerado deduzido divergente",
                  "O ICMS desonerado que os itens deduzem do total soma R$ %1, mas a nota foi gravada descontando R$ %2. "
                  "Abra a nota e grave de novo (F2 - Gravar) para o total ser refeito; depois transmita.");
    ConferirTotal(totais.VIPIDevol, nota.D("VIPIDEVOL"), "IPI devolvido divergente",
                  "O IPI devolvido dos itens soma R$ %1, mas a nota foi gravada com R$ %2. Abra a nota e grave de novo "
                  "(F2 - Gravar) para o total ser refeito; depois transmita.");
    // Has to run before the assignments below: it writes the totals of the built items, and the
    // ICMSTot fields that follow are then replaced by the stored amounts.
    EscreverTotaisDocumento(n, totais, ctx);
    TICMSTot& t = n.total.ICMSTot;
    t.vBC = R2(nota.D("BASEICMS"));
    t.vICMS = R2(nota.D("TOTALICMS"));
    t.vFCP = R2(nota.D("VALOR_FCP"));
    t.vBCST = R2(nota.D("BASE_ICMS_ST"));
    t.vST = R2(nota.D("VALOR_ICMS_ST"));
    t.vFCPST = R2(nota.D("VALOR_FCP_ST"));
    t.vFCPSTRet = R2(nota.D("VALOR_FCP_ST_RET"));
    t.vProd = R2(nota.D("SUBTOTAL"));
    t.vFrete = R2(nota.D("FRETE"));
    t.vSeg = R2(nota.D("SEGURO"));
    t.vDesc = R2(nota.D("DESCONTO"));
    t.vOutro = R2(nota.D("OUTROS"));
    t.vII = Decimal(0, 2);
    t.vIPI = R2(nota.D("TOTAL_IPI"));
    t.vIPIDevol = R2(nota.D("VIPIDEVOL"));
    t.vPIS = R2(nota.D("TOTALICMSPIS"));
    t.vCOFINS = R2(nota.D("TOTALICMSCOFINS"));
    t.vNF = R2(nota.D("TOTAL"));
    // Unlike the stored amounts above, the approximate tax total comes from the items as just
    // built.
    t.vTotTrib = totais.VTotTrib;

    // 11. Transport.
    n.transp.modFrete = ModFrete(nota.T("TIPO_FRETE"));
    const int transportador = nota.I("ID_TRANSPORTADOR");
    // The default carrier in the parameters stands for no carrier chosen, so it is not written. An
    // unknown code also leaves the group out, without an error.
    if (!nota.Nulo("ID_TRANSPORTADOR") && (!par.Existe() || transportador != par.I("TRANSPORTADOR_PADRAO"))) {
        const TLinha tr(c, QStringLiteral("select * from TRANSPORTADORA where codigo = :cod"),
                        [&](TConsulta& q) { q.Param("cod").ComoInteiro(transportador); });
        if (tr.Existe()) {
            TTransporta ta;
            const QString docT = Dig(tr.T("CNPJ"));
            (docT.size() == 11 ? ta.CPF : ta.CNPJ) = docT;
            ta.xNome = tr.T("NOME").trimmed();
            // A carrier registered as a natural person gets no IE. The text is put in upper case
            // first, so "Física" matches as well.
            if (tr.T("PESSOA").trimmed().toUpper() != QStringLiteral("FÍSICA")) ta.IE = Dig(tr.T("IE"));
            ta.xEnder = tr.T("ENDERECO").trimmed();
            ta.xMun = tr.T("CIDADE").trimmed();
            ta.UF = tr.T("UF").trimmed().toUpper();
            n.transp.transporta = ta;
        }
    }
    TVol vol;
    // Zero means not informed: quantity and weights are left unset instead of going out as 0. The
    // volume itself is added in any case.
    if (nota.I("QVOL") > 0) vol.qVol = QString::number(nota.I("QVOL"));
    vol.esp = nota.T("ESPECIE").trimmed();
    vol.marca = nota.T("MARCA").trimmed();
    if (nota.D("PESOL") > Decimal()) vol.pesoL = nota.D("PESOL").Arredondado(3);
    if (nota.D("PESOB") > Decimal()) vol.pesoB = nota.D("PESOB").Arredondado(3);
    n.transp.vol.push_back(vol);

    // 12. Authorised reader of the XML (Bahia).
    if (ufEmit == QLatin1String("BA"))
        IncluirAutXML(nfe, CNPJParaAutXML(empresa, QStringLiteral("13937073000156")), ufEmit);

    // 13. Payment.
    TDetPag pag;
    const int indPag = nota.I("INDPAG");
    // A return involves no payment, so it goes out as "90" with a zero value and without an
    // instalment indicator.
    if (devolucao) {
        pag.tPag = QStringLiteral("90");
        pag.vPag = Decimal(0, 2);
    } else {
        pag.tPag = CodigoTPag(nota.I("TPPAG"));
        pag.vPag = R2(nota.D("TOTAL"));
        if (indPag >= 0 && indPag <= 2) pag.indPag = QString::number(indPag);
        // The same code can also come from the stored choice (position 15). The total and the
        // indicator set just above then have to be undone.
        if (pag.tPag == QLatin1String("90")) {
            pag.indPag.clear();
            pag.vPag = Decimal(0, 2);
        }
        const int tpPag = nota.I("TPPAG");
        // Compares the stored position, not the layout's code: 2 is "03" (credit card) and 3 is
        // "04" (debit card). The other means carry no card group.
        if (tpPag == 2 || tpPag == 3) {
            TCard card;
            const int integra = nota.I("TPINTEGRA");
            // Anything but 1 or 2 is declared as "2", a terminal not integrated with the program.
            card.tpIntegra = integra == 1 || integra == 2 ? QString::number(integra) : QStringLiteral("2");
            card.CNPJ = Dig(nota.T("CNPJ_CARTAO"));
            // A null brand is passed as -1 and gives "99". Read as 0 it could pass for the first
            // brand, "01".
            card.tBand = CodigoTBand(nota.Nulo("TPBANDEIRA") ? -1 : nota.I("TPBANDEIRA"));
            card.cAut = nota.T("NUMERO_AUTORIZACAO").trimmed();
            card.idTermPag = nota.T("ID_TERM_PAG").trimmed();
            const QString cnpjPag = nota.T("CNPJ_PAG").trimmed();
            if (!cnpjPag.isEmpty()) pag.CNPJPag = cnpjPag;
            pag.card = card;
        }
    }
    n.pag.detPag.push_back(pag);

    // 14. Invoice.
    if ((indPag == 1 || indPag == 2) && !devolucao) {
        TConsulta q(c, QStringLiteral("select NUMERO, DATA_VENCIMENTO, VALOR from NFE_FATURA where FKNFE = :C order by CODIGO"));
        q.Param("C").ComoInteiro(codigo);
        q.Abrir();
        // Without stored instalments the billing group is left out altogether, even on a term
        // sale.
        if (!q.Vazia()) {
            TCobr cobr;
            // Original and net value are both the note's total, with no discount stated. The
            // invoice number is the stored NUMERO, not the text received from the caller.
            cobr.fat = TFat{QString::number(nota.I("NUMERO")), R2(nota.D("TOTAL")), std::nullopt, R2(nota.D("TOTAL"))};
            for (; !q.Eof(); q.Proximo())
                cobr.dup.push_back({q.Campo(0).ComoTexto().trimmed(), q.Campo(1).ComoData(), R2(q.Campo(2).ComoDecimal())});
            n.cobr = cobr;
        }
    }

    // 15. Technical responsible.
    if (emp.S("RESPONSAVEL_TECNICO")) {
        TConsulta q(c, QStringLiteral("select first 1 CNPJ, NOME, EMAIL, TELEFONE, IDCSRT from RESPONSAVEL_TECNICO order by CODIGO"));
        q.Abrir();
        if (!q.Vazia()) {
            TInfRespTec r;
            r.CNPJ = Dig(q.Campo(0).ComoTexto());
            r.xContato = q.Campo(1).ComoTexto().trimmed();
            r.email = q.Campo(2).ComoTexto().trimmed();
            r.fone = Dig(q.Campo(3).ComoTexto());
            const int id = q.Campo(4).ComoTexto().trimmed().toInt();
            // The CSRT identifier is optional; an empty, non-numeric or zero one is left unset.
            if (id > 0) r.idCSRT = QString::number(id);
            n.infRespTec = r;
        }
    }

    // 16. Additional information.
    TInfAdic adic;
    const Decimal trib = nota.D("TRIB_MUN") + nota.D("TRIB_EST") + nota.D("TRIB_FED") + nota.D("TRIB_IMP");
    // The parts are joined by line breaks, which TextoDoLeiaute turns into ";" while dropping the
    // empty ones. With taxes of 12.34, no remark and a plate, the end reads "R$12,34; Placa
    // Veículo:ABC1D23-SP".
    adic.infCpl = TextoDoLeiaute(QStringLiteral("Fonte IBPT - Valor Aprox.Tributos R$") + Moeda(trib) + kCRLF +
                                 nota.T("OBSCONTRIBUINTE") + kCRLF + textoVeiculo);
    adic.infAdFisco = TextoDoLeiaute(nota.T("OBSFISCO"));
    n.infAdic = adic;

    // 17. The products value against the stored one.
    AjustarValorDosProdutos(n, nota.D("SUBTOTAL"), codigo);
    return nfe;
}

// Builds, completes and signs the note, returning the signed XML. The tree goes back through nfe,
// assigned before the signing step, so the caller still holds the built note if signing throws.
// Exceptions from both steps pass through.
QByteArray TMontagemXMLNFe::MontarEAssinar(int codigo, const QString& numero, const TFormaEmissaoNFe& forma,
                                           const TCertificadoA1& certificado, const QString& pastaEsquemas, TNFe& nfe) {
    nfe = MontarXMLNFe(codigo, numero, forma);
    // The numeric code is part of the access key, so it must exist before signing. A stored one is
    // kept, which lets a repeated transmission use the same code; a generated one is just placed
    // in nfe, where the caller can read it.
    if (nfe.infNFe.ide.cNF.isEmpty()) nfe.infNFe.ide.cNF = ChaveAcesso::CodigoNumerico(nfe.infNFe.ide.nNF.toInt());
    EmissaoNFe::TOpcoes op;
    op.arquivoXsd = EsquemaFiscal::ArquivoNFe(pastaEsquemas);
    return EmissaoNFe::MontarAssinada(nfe, certificado, op);
}
