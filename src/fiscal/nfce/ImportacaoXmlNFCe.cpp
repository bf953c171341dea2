/*
 * Takes XML files one at a time, checks that each is an authorised note of this company and
 * records it with its items in the NFC-e or the NF-e tables. Importar loops over the names and
 * counts the outcomes; ImportarArquivo does one file. The checks come first, and only then is
 * GravarAtomico entered, where the customer is found or created, then the master row is written,
 * then the items, which need the master's code. The master is looked up by access key, so
 * importing a file again rewrites the same note instead of adding another. MensagemFinal turns the
 * counts into the closing text.
 */
#include "fiscal/nfce/ImportacaoXmlNFCe.h"
#include "platform/base/TextoAnsi.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/nfce/ItensDoXml.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "fiscal/nfe/ConfiguracaoNFe.h"
#include "platform/fiscal/ChaveAcesso.h"
#include "platform/fiscal/ProvaDoEmitente.h"
#include "platform/fiscal/Xml.h"
#include "platform/fiscal/XmlNFe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ImportacaoXmlNFCe {
namespace {
const QString kArea = QStringLiteral("ImportacaoXML");

// Lets a CNPJ kept with points in the company's record compare equal to the bare one of the XML:
// "12.345.678/0001-95" gives "12345678000195".
QString Digitos(const QString& s) {
    QString r;
    for (QChar c : s)
        if (c.isDigit()) r += c;
    return r;
}

// An optional amount the XML leaves out is recorded as a default Decimal, not as NULL.
Decimal V(const TValor& v) { return v.value_or(Decimal()); }
// The people register keeps no column empty of a value: an absent text is "".
QString T(const QString& s) { return s.isNull() ? QString::fromLatin1("") : s; }

// What the import needs of the company. The CNPJ, digits only, is compared with the note's issuer;
// a clientePadrao of 0 means that none is set. The tax codes and rates go into the products
// Produto creates, not into the note's items, which take theirs from the XML.
struct TEmpresa {
    QString cnpj;
    int clientePadrao = 0;
    QString cfop, csosn, cstIcms, cstEntrada, cstSaida, cstIpi;
    Decimal aliqIcms, aliqPis, aliqCof, aliqIpi;
};
// Reads in a transaction of its own, committed before the file's write begins. The LEFT JOIN keeps
// a company that has no VENDAS_PARAMETROS row, with 0 as its default customer. Without an EMPRESA
// row the result keeps its defaults, and the empty CNPJ then makes ImportarArquivo refuse the file
// as another issuer's.
TEmpresa LerEmpresa(TDados& d) {
    TEmpresa e;
    TTransacao tr(d.Conexao, TOpcoesTransacao::Leitura());
    tr.Iniciar();
    TConsulta q(d.Conexao, QStringLiteral("SELECT E.CNPJ, COALESCE(P.CLIENTE_PADRAO, 0), E.CFOP, E.CSOSN, E.CST_ICMS, E.CST_ENTRADA, "
                                          "E.CST_SAIDA, E.CST_IPI, COALESCE(E.ALIQ_ICMS, 0), COALESCE(E.ALIQ_PIS, 0), "
                                          "COALESCE(E.ALIQ_COF, 0), COALESCE(E.ALIQ_IPI, 0) FROM EMPRESA E LEFT JOIN VENDAS_PARAMETROS P "
                                          "ON P.EMPRESA = E.CODIGO WHERE E.CODIGO = :E"),
                &tr);
    q.Param("E").ComoInteiro(d.idEmpresa);
    q.Abrir();
    if (!q.Vazia()) {
        // The fields are read by position, so a column added to the SELECT or moved in it shifts
        // the indexes below.
        e.cnpj = Digitos(q.Campo(0).ComoTexto());
        e.clientePadrao = q.Campo(1).ComoInteiro();
        e.cfop = q.Campo(2).ComoTexto().trimmed();
        e.csosn = q.Campo(3).ComoTexto().trimmed();
        e.cstIcms = q.Campo(4).ComoTexto().trimmed();
        e.cstEntrada = q.Campo(5).ComoTexto().trimmed();
        e.cstSaida = q.Campo(6).ComoTexto().trimmed();
        e.cstIpi = q.Campo(7).ComoTexto().trimmed();
        e.aliqIcms = q.Campo(8).ComoDecimal();
        e.aliqPis = q.Campo(9).ComoDecimal();
        e.aliqCof = q.Campo(10).ComoDecimal();
        e.aliqIpi = q.Campo(11).ComoDecimal();
    }
    tr.Commit();
    return e;
}

// The authority's protocol for this very note: its key, an authorisation
// status and a number (that it is for this note's content is proved with the
// signature).
QString ProtocoloDaNota(xmlDoc* doc, const QString& chave) {
    xmlNode* prot = BuscarXml(RaizXml(doc), "infProt");
    const QString nProt = prot ? TextoDe(prot, "nProt").trimmed() : QString();
    // A missing or unreadable status becomes 0, which is neither 100 nor 150, so it is refused
    // with the rest.
    const int cStat = prot ? TextoDe(prot, "cStat").trimmed().toInt() : 0;
    // All the conditions must hold together: a valid protocol copied from another note fails on
    // chNFe, and an authorised status without a number fails on nProt.
    if (!prot || TextoDe(prot, "chNFe").trimmed() != chave || (cStat != 100 && cStat != 150) || nProt.isEmpty())
        throw Excecao(QString::fromUtf8("O XML não traz a autorização da Sefaz para esta nota (protocolo): só entram notas "
                                        "autorizadas, com o protocolo que a Sefaz devolveu."));
    return nProt;
}

// The file as it is, refused before it is read when it is over the limit a
// note from outside may have.
QByteArray LerArquivoLimitado(const QString& caminho, const QString& ilegivel) {
    // `ilegivel` is the caller's text for a file that cannot be read; the refusal by size has its
    // own text with both numbers.
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) throw Excecao(ilegivel);
    if (f.size() > LimiteXmlExterno)
        throw Excecao(QString::fromUtf8("O arquivo tem %1 bytes, acima do limite de %2 bytes de um XML de nota: foi recusado.")
                          .arg(f.size())
                          .arg(LimiteXmlExterno));
    // One byte more than the limit is asked for, so that a file that grew after size() was taken
    // still shows: exactly the limit passes, limit + 1 is refused.
    QByteArray bytes = f.read(LimiteXmlExterno + 1);
    if (bytes.size() > LimiteXmlExterno) throw Excecao(ilegivel);
    return bytes;
}

// `documento` must come formatted by DocumentoFormatado, the form in which CriarPessoa stores it;
// bare digits would miss those rows and lead to a second record. With duplicates the lowest code
// wins, and 0 means that none was found.
int AcharPessoa(TDados& d, const QString& documento) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT FIRST 1 CODIGO FROM PESSOA WHERE CNPJ = :D ORDER BY CODIGO"));
    q.Param("D").ComoTexto(documento);
    q.Abrir();
    return q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
}

// A buyer without CPF/CNPJ (abroad) is told apart by its name.
int AcharEstrangeiro(TDados& d, const QString& nome) {
    // CNPJ = '' does not match a NULL column in SQL, so the rows meant for this search must hold
    // an empty text. ImportarArquivo therefore gives CriarPessoa a non-null empty string as the
    // document.
    TConsulta q(d.Conexao, QStringLiteral("SELECT FIRST 1 CODIGO FROM PESSOA WHERE CNPJ = '' AND RAZAO = :R ORDER BY CODIGO"));
    q.Param("R").ComoTexto(nome);
    q.Abrir();
    return q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
}

// Inserts the buyer as an active customer and returns the new code. It does not look for an
// existing one: the caller must have searched first, by document or by name. The texts are cut to
// fixed lengths before they are bound, so a long name or street from the XML is shortened.
int CriarPessoa(TDados& d, const TDest& dest, const QString& documento, const QString& tipo, bool bairroSemAcento) {
    const int codigo = static_cast<int>(d.ProximoCodigoGerador(QStringLiteral("PESSOA"), QStringLiteral("CODIGO"),
                                                                QStringLiteral("GEN_PESSOA_ID")));
    // A buyer without an address is accepted: the empty address gives empty texts and a CODMUN of
    // 0.
    const TEndereco e = dest.enderDest.value_or(TEndereco());
    TConsulta q(d.Conexao, QStringLiteral(
                               "INSERT INTO PESSOA (EMPRESA, CODIGO, RAZAO, FANTASIA, ENDERECO, NUMERO, FONE1, IE, BAIRRO, MUNICIPIO, "
                               "CODMUN, UF, CEP, CNPJ, TIPO, ISENTO, REGIME_TRIBUTARIO, ATIVO, CLI, FATURA, CHEQUE, CCF, SPC, ADM, "
                               "TRAN, FORN, FAB, FUN, LIMITE, DT_CADASTRO) VALUES (:EMP, :C, :R, :F, :END, :NUM, :FONE, :IE, :B, "
                               ":MUN, :CMUN, :UF, :CEP, :DOC, :T, :ISENTO, 'SIMPLES', 'S', 'S', 'N', 'N', 'N', 'N', 'N', 'N', 'N', "
                               "'N', 'N', 0, :HOJE)"));
    q.Param("EMP").ComoInteiro(d.idEmpresa);
    q.Param("C").ComoInteiro(codigo);
    const QString nome = T(RemoverAcentos(dest.xNome));
    // The cut at 100 must stay equal to the one ImportarArquivo applies before AcharEstrangeiro.
    // Were they to differ, a foreign buyer with a longer name would not be found again, and each
    // import would create another.
    q.Param("R").ComoTexto(nome.left(100));
    q.Param("F").ComoTexto(nome.left(50));
    q.Param("END").ComoTexto(T(RemoverAcentos(e.xLgr)).left(50));
    q.Param("NUM").ComoTexto(T(e.nro).left(10));
    q.Param("FONE").ComoTexto(T(e.fone));
    q.Param("IE").ComoTexto(T(dest.IE).left(20));
    // The NF-e import asks for the district without accents, the NFC-e one only for upper case:
    // "Centro Histórico" becomes "CENTRO HISTORICO" or "CENTRO HISTÓRICO". The municipality below
    // keeps its accents in both.
    q.Param("B").ComoTexto(T(bairroSemAcento ? RemoverAcentos(e.xBairro) : e.xBairro.toUpper()).left(35));
    q.Param("MUN").ComoTexto(T(e.xMun.toUpper()).left(35));
    q.Param("CMUN").ComoInteiro(e.cMun.toInt());
    q.Param("UF").ComoTexto(T(e.UF.toUpper()).left(2));
    q.Param("CEP").ComoTexto(e.CEP.isEmpty() ? T({}) : QString::number(e.CEP.toLongLong()));
    q.Param("DOC").ComoTexto(documento);
    q.Param("T").ComoTexto(tipo);
    // "0" goes to a person with a CPF; "2" goes to a CNPJ and also to a buyer without a document,
    // whose `tipo` is empty.
    q.Param("ISENTO").ComoTexto(tipo == QString::fromUtf8("FÍSICA") ? QStringLiteral("0") : QStringLiteral("2"));
    q.Param("HOJE").ComoData(Relogio::Agora().date());
    q.Executar();
    return codigo;
}

// With a barcode both the description and the barcode must match, so the same description under
// another barcode is another product. Without one the description alone decides. Returns the
// lowest matching code, or 0.
int AcharProduto(TDados& d, const QString& descricao, const QString& barra) {
    TConsulta q(d.Conexao, barra.isEmpty()
                               ? QStringLiteral("SELECT FIRST 1 CODIGO FROM PRODUTO WHERE DESCRICAO = :D ORDER BY CODIGO")
                               : QStringLiteral("SELECT FIRST 1 CODIGO FROM PRODUTO WHERE DESCRICAO = :D AND CODBARRA = :B ORDER BY CODIGO"));
    q.Param("D").ComoTexto(descricao);
    if (!barra.isEmpty()) q.Param("B").ComoTexto(barra);
    q.Abrir();
    return q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
}

// Gives the code of the item's product, creating the product when neither search finds it. An
// existing product is returned as it is: its price and tax data are not updated from the note.
int Produto(TDados& d, const TEmpresa& emp, const TProd& p) {
    // A control character of a file's xProd would reach labels and scale loads.
    const QString chave = SemCaracteresDeControle(p.xProd).left(100).trimmed().toUpper();
    const QString ean = p.cEAN.trimmed();
    // "SEM GTIN" is the text an item without a barcode carries in cEAN. Searching by it as if it
    // were a barcode would add a condition that says nothing about the product, so it counts as
    // none.
    const QString barra = ean.isEmpty() || ean == QLatin1String("SEM GTIN") ? QString() : ean;
    // Two searches, because the register may hold the description with or without accents. For
    // "Café Torrado" the first looks for "CAFÉ TORRADO" and the second for "CAFE TORRADO". New
    // products are stored in the second form, so the next import finds them there.
    if (const int c = AcharProduto(d, chave, barra)) return c;
    if (const int c = AcharProduto(d, RemoverAcentos(chave), barra)) return c;
    const int codigo = static_cast<int>(d.ProximoCodigoGerador(QStringLiteral("PRODUTO"), QStringLiteral("CODIGO"),
                                                                QStringLiteral("GEN_PRODUTO_ID")));
    TConsulta q(d.Conexao, QStringLiteral(
                               "INSERT INTO PRODUTO (CODIGO, EMPRESA, DESCRICAO, CODBARRA, UNIDADE, NCM, CEST, PR_VENDA, PR_CUSTO, TIPO, "
                               "GRUPO, QTD_MIN, CFOP, CSOSN, CSTICMS, CSTE, CSTS, CSTIPI, ALIQ_ICM, ALIQ_PIS, ALIQ_COF, ALIQ_IPI, ATIVO, "
                               "PAGA_COMISSAO, EFISCAL, DT_CADASTRO) VALUES (:C, :E, :D, :B, :U, :NCM, :CEST, :PR, :PR2, "
                               "'00-MERCADORIA PARA REVENDA', 1, 1, :CFOP, :CSOSN, :CST, :CSTE, :CSTS, :CSTIPI, :AI, :AP, :AC, :AIPI, "
                               "'S', 'S', 'S', :HOJE)"));
    q.Param("C").ComoInteiro(codigo);
    q.Param("E").ComoInteiro(d.idEmpresa);
    q.Param("D").ComoTexto(RemoverAcentos(chave));
    // The column takes the file's own text, "SEM GTIN" included, not the `barra` used in the
    // search.
    q.Param("B").ComoTexto(ean.left(20));
    q.Param("U").ComoTexto(p.uCom.left(3));
    q.Param("NCM").ComoTexto(p.NCM);
    q.Param("CEST").ComoTexto(p.CEST);
    // The note's unit price serves as both the sale price and the cost of a new product, as the
    // XML item gives no separate cost.
    q.Param("PR").ComoDecimal(p.vUnCom);
    q.Param("PR2").ComoDecimal(p.vUnCom);
    // CFOP, tax codes and rates of a new product are the company's defaults, not the values this
    // item was taxed with; the item row keeps those.
    q.Param("CFOP").ComoTexto(emp.cfop);
    q.Param("CSOSN").ComoTexto(emp.csosn);
    q.Param("CST").ComoTexto(emp.cstIcms);
    q.Param("CSTE").ComoTexto(emp.cstEntrada);
    q.Param("CSTS").ComoTexto(emp.cstSaida);
    q.Param("CSTIPI").ComoTexto(emp.cstIpi);
    q.Param("AI").ComoDecimal(emp.aliqIcms);
    q.Param("AP").ComoDecimal(emp.aliqPis);
    q.Param("AC").ComoDecimal(emp.aliqCof);
    q.Param("AIPI").ComoDecimal(emp.aliqIpi);
    q.Param("HOJE").ComoData(Relogio::Agora().date());
    q.Executar();
    return codigo;
}

// Writes the NFC-e master and returns its code, to which the items are then tied. A note whose key
// is already recorded keeps its CODIGO and has its columns overwritten; otherwise a row with only
// code and key is inserted first. Both cases then pass through the one UPDATE, so the column list
// exists once.
int GravarNota(TDados& d, const TNFe& nfe, const QString& chave, const QString& protocolo, const QString& xml, int cliente) {
    const TIde& ide = nfe.infNFe.ide;
    const TICMSTot& t = nfe.infNFe.total.ICMSTot;
    int codigo = 0;
    // 'T' is what an imported note gets, unless the row found below is already 'C'.
    QString situacao = QStringLiteral("T");
    {
        TConsulta q(d.Conexao, QStringLiteral("SELECT FIRST 1 CODIGO, SITUACAO FROM NFCE_MASTER WHERE CHAVE = :K ORDER BY CODIGO"));
        q.Param("K").ComoTexto(chave);
        q.Abrir();
        if (!q.Vazia()) {
            codigo = q.Campo(0).ComoInteiro();
            // A note cancelled here stays cancelled: its file is the authorisation only.
            if (q.Campo(1).ComoTexto().trimmed() == QLatin1String("C")) situacao = QStringLiteral("C");
        }
    }
    // 0 means the key was not found; the lookup has to run before this, or a second import would
    // insert the same key twice.
    if (codigo == 0) {
        codigo = static_cast<int>(d.CodigoNFCe(QStringLiteral("NFCE_MASTER")));
        TConsulta i(d.Conexao, QStringLiteral("INSERT INTO NFCE_MASTER (CODIGO, CHAVE) VALUES (:C, :K)"));
        i.Param("C").ComoInteiro(codigo);
        i.Param("K").ComoTexto(chave);
        i.Executar();
    }
    // The issue time is dhEmi's: an NFC-e has no exit time.
    const QDateTime emissao = ide.dhEmi;
    TConsulta u(d.Conexao, QStringLiteral(
                               "UPDATE NFCE_MASTER SET SITUACAO = :S, FKEMPRESA = :E, FK_CAIXA = 1, FK_USUARIO = 1, FK_VENDEDOR = 1, "
                               "ID_EMITENTE = 1, ID_CLIENTE = :CLI, ABERTO = 'N', FLAG = 'N', DATA_EMISSAO = :D, DATA_SAIDA = :D2, "
                               "HORA_EMISSAO = :H, HORA_SAIDA = :H2, NUMERO = :N, MODELO = :M, SERIE = :SE, PROTOCOLO = :P, SUBTOTAL = "
                               ":SUB, DESCONTO = :DESC, TOTAL = :T, BASEICMS = :BC, TOTALICMS = :ICMS, TOTALICMSPIS = :PIS, "
                               "TOTALICMSCOFINS = :COF, XML = :X WHERE CODIGO = :C"));
    u.Param("S").ComoTexto(situacao);
    // The company and the customer come from this database; the user, cash register, seller and
    // issuer codes are fixed at 1 in the statement, as the XML holds none of them.
    u.Param("E").ComoInteiro(d.idEmpresa);
    u.Param("CLI").ComoInteiro(cliente);
    u.Param("D").ComoData(emissao.date());
    u.Param("D2").ComoData(emissao.date());
    u.Param("H") = emissao.time();
    u.Param("H2") = emissao.time();
    u.Param("N").ComoInteiro(ide.nNF.toInt());
    u.Param("M").ComoTexto(ide.mod);
    u.Param("SE").ComoTexto(ide.serie);
    u.Param("P").ComoTexto(protocolo.left(20));
    // The totals are the note's own from ICMSTot, not a sum of the items, so the master shows what
    // was authorised even if an item row were rounded differently.
    u.Param("SUB").ComoDecimal(t.vProd);
    u.Param("DESC").ComoDecimal(t.vDesc);
    u.Param("T").ComoDecimal(t.vNF);
    u.Param("BC").ComoDecimal(t.vBC);
    u.Param("ICMS").ComoDecimal(t.vICMS);
    u.Param("PIS").ComoDecimal(t.vPIS);
    u.Param("COF").ComoDecimal(t.vCOFINS);
    // The whole text of the file is kept with the note, protocol included.
    u.Param("X").ComoTexto(xml);
    u.Param("C").ComoInteiro(codigo);
    u.Executar();
    return codigo;
}

// The NF-e counterpart of GravarNota, with the same search by key, insert and common UPDATE, but
// on NFE_MASTER, with its own states and with freight, insurance and other charges as well.
// Returns the code GravarItensNFe needs.
int GravarNFe(TDados& d, const TNFe& nfe, const QString& chave, const QString& protocolo, const QString& xml, int cliente) {
    const TIde& ide = nfe.infNFe.ide;
    const TICMSTot& t = nfe.infNFe.total.ICMSTot;
    int codigo = 0;
    QString situacao = QStringLiteral("2");
    {
        TConsulta q(d.Conexao, QStringLiteral("SELECT FIRST 1 CODIGO, SITUACAO FROM NFE_MASTER WHERE CHAVE = :K ORDER BY CODIGO"));
        q.Param("K").ComoTexto(chave);
        q.Abrir();
        if (!q.Vazia()) {
            codigo = q.Campo(0).ComoInteiro();
            // A row already at '3' keeps that state; writing '2' over it would bring a cancelled
            // note back as authorised. Any other state becomes '2'.
            if (q.Campo(1).ComoTexto().trimmed() == QLatin1String("3")) situacao = QStringLiteral("3");
        }
    }
    if (codigo == 0) {
        codigo = static_cast<int>(d.CodigoNFe(QStringLiteral("NFE_MASTER")));
        TConsulta i(d.Conexao, QStringLiteral("INSERT INTO NFE_MASTER (CODIGO, CHAVE, SITUACAO) VALUES (:C, :K, '2')"));
        i.Param("C").ComoInteiro(codigo);
        i.Param("K").ComoTexto(chave);
        i.Executar();
    }
    // The issue date is dhEmi's; an NF-e keeps its exit time (dhSaiEnt, 00:00 without one).
    const QTime saida = ide.dhSaiEnt.isValid() ? ide.dhSaiEnt.time() : QTime(0, 0);
    TConsulta u(d.Conexao, QStringLiteral(
                               "UPDATE NFE_MASTER SET SITUACAO = :S, FKEMPRESA = :E, FK_CAIXA = 1, FK_USUARIO = 1, FK_VENDEDOR = 1, "
                               "ID_EMITENTE = 1, ID_CLIENTE = :CLI, FLAG = 'N', DATA_EMISSAO = :D, DATA_SAIDA = :D2, HORA_EMISSAO = :H, "
                               "HORA_SAIDA = :H2, NUMERO = :N, MODELO = :M, SERIE = :SE, PROTOCOLO = :P, SUBTOTAL = :SUB, DESCONTO = "
                               ":DESC, FRETE = :FR, SEGURO = :SEG, OUTROS = :OUT, TOTAL = :T, BASEICMS = :BC, TOTALICMS = :ICMS, "
                               "TOTALICMSPIS = :PIS, TOTALICMSCOFINS = :COF, XML = :X WHERE CODIGO = :C"));
    u.Param("S").ComoTexto(situacao);
    u.Param("E").ComoInteiro(d.idEmpresa);
    u.Param("CLI").ComoInteiro(cliente);
    u.Param("D").ComoData(ide.dhEmi.date());
    u.Param("D2").ComoData(ide.dhEmi.date());
    u.Param("H") = saida;
    u.Param("H2") = saida;
    u.Param("N").ComoInteiro(ide.nNF.toInt());
    u.Param("M").ComoTexto(ide.mod);
    u.Param("SE").ComoTexto(ide.serie);
    u.Param("P").ComoTexto(protocolo.left(30));
    u.Param("SUB").ComoDecimal(t.vProd);
    u.Param("DESC").ComoDecimal(t.vDesc);
    u.Param("FR").ComoDecimal(t.vFrete);
    u.Param("SEG").ComoDecimal(t.vSeg);
    u.Param("OUT").ComoDecimal(t.vOutro);
    u.Param("T").ComoDecimal(t.vNF);
    u.Param("BC").ComoDecimal(t.vBC);
    u.Param("ICMS").ComoDecimal(t.vICMS);
    u.Param("PIS").ComoDecimal(t.vPIS);
    u.Param("COF").ComoDecimal(t.vCOFINS);
    u.Param("X").ComoTexto(xml);
    u.Param("C").ComoInteiro(codigo);
    u.Executar();
    return codigo;
}

// Replaces the items of the note: the old rows go first, so a second import does not double them.
// It must run after GravarNFe, whose code it receives, and in the same write, so that a failure
// midway does not leave the note without its items.
void GravarItensNFe(TDados& d, const TEmpresa& emp, const TNFe& nfe, int nota) {
    TConsulta x(d.Conexao, QStringLiteral("DELETE FROM NFE_DETALHE WHERE FKNFE = :C"));
    x.Param("C").ComoInteiro(nota);
    x.Executar();
    // Items are numbered 1, 2, 3 in the order of the file; nItem is not read here, unlike in
    // InserirItensNFCe.
    int item = 0;
    for (const TDet& det : nfe.infNFe.det) {
        const TProd& p = det.prod;
        TConsulta i(d.Conexao, QStringLiteral(
                                   "INSERT INTO NFE_DETALHE (CODIGO, FKNFE, ID_PRODUTO, ITEM, NCM, CFOP, UNIDADE, COD_BARRA, PRECO, QTD, "
                                   "TOTAL, DESCONTO, FRETE, OUTROS, SEGURO, BLOQUEADO, GERA_ES, CST, CSOSN, BASE_ICMS, ALIQ_ICMS, "
                                   "VALOR_ICMS, CST_PIS, BASE_PIS_ICMS, ALIQ_PIS_ICMS, VALOR_PIS_ICMS, CST_COFINS, BASE_COFINS_ICMS, "
                                   "ALIQ_COFINS_ICMS, VALOR_COFINS_ICMS) VALUES (:C, :N, :P, :I, :NCM, :CFOP, :U, :CB, :PR, :Q, :T, :VD, "
                                   ":FR, :O, :SEG, 'S', 'N', :CST, :CSOSN, :BI, :AI, :VIC, :CP, :BP, :AP, :VP, :CC, :BCO, :AC, :VC)"));
        i.Param("C").ComoInteiro(static_cast<int>(d.CodigoNFe(QStringLiteral("NFE_DETALHE"))));
        i.Param("N").ComoInteiro(nota);
        // May insert a product, which happens before this item's own row is executed, so the code
        // bound here already exists.
        i.Param("P").ComoInteiro(Produto(d, emp, p));
        i.Param("I").ComoInteiro(++item);
        i.Param("NCM").ComoTexto(p.NCM.left(10));
        i.Param("CFOP").ComoTexto(p.CFOP.left(4));
        i.Param("U").ComoTexto(p.uCom.left(3));
        i.Param("CB").ComoTexto(p.cEAN.left(14));
        i.Param("PR").ComoDecimal(p.vUnCom);
        i.Param("Q").ComoDecimal(p.qCom);
        // TOTAL is the gross vProd, with the discount only in its own column: vProd 10.00 and
        // vDesc 1.50 give 10.00 here, where the NFC-e item gets 8.50.
        i.Param("T").ComoDecimal(p.vProd);
        i.Param("VD").ComoDecimal(V(p.vDesc));
        i.Param("FR").ComoDecimal(V(p.vFrete));
        i.Param("O").ComoDecimal(V(p.vOutro));
        i.Param("SEG").ComoDecimal(V(p.vSeg));
        // Binds the thirteen tax parameters by name; the names in the INSERT above must stay the
        // same as the ones LigarImpostos uses.
        ItensDoXml::LigarImpostos(i, det);
        i.Executar();
    }
}

// InserirItensNFCe only adds rows, so the note's old items are deleted here first; without that a
// second import would double them. The lambda finds or creates the product of each item, and the
// final true marks the rows as blocked.
void GravarItens(TDados& d, const TEmpresa& emp, const TNFe& nfe, int nota) {
    TConsulta x(d.Conexao, QStringLiteral("DELETE FROM NFCE_DETALHE WHERE FKVENDA = :C"));
    x.Param("C").ComoInteiro(nota);
    x.Executar();
    ItensDoXml::InserirItensNFCe(d, nota, nfe, [&](const TProd& p) { return Produto(d, emp, p); }, true);
}
}  // namespace

QString RemoverAcentos(const QString& texto) {
    // The two strings are read in parallel: the letter at one index of `de` becomes the one at the
    // same index of `para`. They must keep the same length and order, so a letter added to one
    // needs its partner in the other. "São João" gives "SAO JOAO"; an accented letter not listed,
    // such as "ñ", is only put in upper case.
    static const QString de = QString::fromUtf8("àâêôûãõáéíóúçüÀÂÊÔÛÃÕÁÉÍÓÚÇÜ");
    static const QString para = QString::fromUtf8("AAEOUAOAEIOUÇUAAEOUAOAEIOUÇU");
    QString r = texto;
    for (int i = 0; i < r.size(); ++i)
        if (const int k = de.indexOf(r.at(i)); k >= 0) r[i] = para.at(k);
    return r.toUpper();
}

// Strips the input to its digits and lets their number decide: 11 make a CPF, "12345678901" giving
// "123.456.789-01"; 14 make a CNPJ, "12345678000195" giving "12.345.678/0001-95". The check digits
// are not tested. For another length `tipo` is left as it was, so a caller must look at the result
// before using it.
QString DocumentoFormatado(const QString& digitos, QString* tipo) {
    const QString d = Digitos(digitos);
    if (d.size() == 11) {
        if (tipo) *tipo = QString::fromUtf8("FÍSICA");
        return d.left(3) + '.' + d.mid(3, 3) + '.' + d.mid(6, 3) + '-' + d.right(2);
    }
    if (d.size() == 14) {
        if (tipo) *tipo = QString::fromUtf8("JURÍDICA");
        return d.left(2) + '.' + d.mid(2, 3) + '.' + d.mid(5, 3) + '/' + d.mid(8, 4) + '-' + d.right(2);
    }
    return {};
}

QStringList NomesDaPasta(const QString& pasta) {
    // A dot is required before the ending: "nota.xml" and "nota.procxml" match, "notaxml" does
    // not. NoSort leaves the order to the file system, so the batch must not depend on it.
    return QDir(pasta).entryList({QStringLiteral("*.*xml")}, QDir::Files, QDir::NoSort);
}

// Runs the checks from the cheapest to the full proof, then writes. OutroModelo is returned, not
// raised, for a readable note of the other model, so the batch can count it apart from the
// failures. Everything else that stops the file is an exception, whose text becomes the reason
// shown for it.
TDesfechoArquivo ImportarArquivo(TDados& d, const QString& caminho, TLoteXml lote) {
    const bool nfce = lote == TLoteXml::NFCe;
    const QString sigla = nfce ? QStringLiteral("NFC-e") : QStringLiteral("NF-e");
    const QString ilegivel = QString::fromUtf8("O arquivo não é um XML de nota fiscal que dê para ler: pode estar vazio, cortado ou ser "
                                               "de outro tipo de documento.");
    const QByteArray bytes = LerArquivoLimitado(caminho, ilegivel);
    TNFe nfe;
    TDocXml doc;
    try {
        // The tree and the note structure come from the same bytes. The proof and the protocol are
        // checked on `doc`, while the values recorded come from `nfe`, so both must go on being
        // read from this one buffer.
        doc = LerXmlSeguro(bytes);
    } catch (const std::exception&) {
        // The parser's own error is replaced by one text the user can understand.
        throw Excecao(ilegivel);
    }
    // The form is checked on the tree before the note's values are read; an empty answer means it
    // was accepted, otherwise the text is the reason.
    if (const QString forma = ProvaDoEmitente::FormaDeUmaNota(doc.get()); !forma.isEmpty()) throw Excecao(forma);
    try {
        nfe = LerXmlNFe(bytes);
    } catch (const std::exception&) {
        throw Excecao(ilegivel);
    }
    // The Id is "NFe" followed by the 44 digits of the key. mid(3) drops the prefix without
    // looking at it, so the test below also checks that the prefix was there.
    const QString chave = nfe.infNFe.Id.mid(3);
    if (!nfe.infNFe.Id.startsWith(QLatin1String("NFe")) || !ChaveAcesso::Conferida(chave))
        throw Excecao(QString::fromUtf8("A chave de acesso do XML não é de 44 dígitos com o dígito verificador certo: o arquivo "
                                        "foi recusado."));
    // Comes after the key test and before the issuer and signature: a file with a bad key is a
    // failure in either batch, while a note of the other model is set aside without further proof.
    if (nfe.infNFe.ide.mod.trimmed() != (nfce ? QLatin1String("65") : QLatin1String("55"))) return TDesfechoArquivo::OutroModelo;
    const TEmpresa emp = LerEmpresa(d);
    const QString emitente = Digitos(nfe.infNFe.emitente.CNPJ);
    // The empty test matters when the company has no CNPJ recorded: two empty texts would compare
    // equal, and a note without an issuer CNPJ would pass as the company's own.
    if (emitente.isEmpty() || emitente != emp.cnpj)
        throw Excecao(QString::fromUtf8("A %1 é de outro emitente (CNPJ %2): só entram as notas da própria empresa.").arg(sigla, emitente));
    // One note, signed on the element read, by the issuer's own certificate.
    const QString recusa = ProvaDoEmitente::Provar(doc.get(), emitente, nfe.infNFe.ide.dhEmi,
                                                   ConfiguracaoNFe::RaizesDaEmpresa(d.Conexao, d.idEmpresa));
    if (!recusa.isEmpty()) throw Excecao(recusa);
    const QString protocolo = ProtocoloDaNota(doc.get(), chave);
    QString tipo;
    // CPF and CNPJ are joined because a buyer normally fills only one of them, and the length then
    // tells which. Were both filled, the 25 digits would fit neither and the document would come
    // out empty.
    const QString documento = nfe.infNFe.dest ? DocumentoFormatado(nfe.infNFe.dest->CPF + nfe.infNFe.dest->CNPJ, &tipo) : QString();
    // Tested before the write begins, so an NFC-e to an unnamed consumer is refused with
    // instructions and not recorded under customer 0. An NF-e does not need the default customer,
    // as its buyer is then looked up by name.
    if (nfce && documento.isEmpty() && emp.clientePadrao < 1)
        throw Excecao(QString::fromUtf8("NFC-e sem CPF/CNPJ do consumidor, e a empresa está sem cliente padrão. Informe o Cliente "
                                        "padrão em Configurações > Central de Configurações > Vendas e caixa e importe o arquivo de "
                                        "novo."));
    const QString xml = QString::fromUtf8(bytes);
    // Everything that changes the database happens inside this call. Products and customers
    // created for a file belong to the same write as its note, so they go too if a later step
    // raises.
    d.GravarAtomico(sigla + QStringLiteral(" importada do XML"), [&] {
        // Stays the default customer only for an NFC-e without a usable document; both branches
        // below replace it.
        int cliente = emp.clientePadrao;
        if (!documento.isEmpty()) {
            cliente = AcharPessoa(d, documento);
            // The dereference is sound because `documento` can be filled only when dest is
            // present.
            if (!cliente) cliente = CriarPessoa(d, *nfe.infNFe.dest, documento, tipo, !nfce);
        } else if (!nfce) {
            // Reached by an NF-e whose buyer has no usable CPF or CNPJ. A missing dest becomes an
            // empty one, and the name is normalised just as CriarPessoa stores it, so the search
            // can match its rows.
            const TDest dest = nfe.infNFe.dest.value_or(TDest());
            cliente = AcharEstrangeiro(d, T(RemoverAcentos(dest.xNome)).left(100));
            if (!cliente) cliente = CriarPessoa(d, dest, QString::fromLatin1(""), QString::fromLatin1(""), true);
        }
        // The master is written first, as the argument of the items call, and its code ties the
        // items to it.
        if (nfce) GravarItens(d, emp, nfe, GravarNota(d, nfe, chave, protocolo, xml, cliente));
        else GravarItensNFe(d, emp, nfe, GravarNFe(d, nfe, chave, protocolo, xml, cliente));
    });
    return TDesfechoArquivo::Importada;
}

// Imports the names in the order given and goes on after a failure, so one bad file does not stop
// the rest. The sum of the three counters equals the number of names when it returns.
TResumo Importar(TDados& d, const QString& pasta, const QStringList& nomes, const std::function<void(int)>& progresso,
                 TLoteXml lote) {
    const QString evento = lote == TLoteXml::NFCe ? QStringLiteral("lote de NFC-e") : QStringLiteral("lote de NF-e");
    TResumo r;
    for (int i = 0; i < nomes.size(); ++i) {
        // Called with the zero-based index before the file is opened. It stands outside the try,
        // so an exception from it ends the batch instead of counting as a failed file.
        if (progresso) progresso(i);
        try {
            if (ImportarArquivo(d, QDir(pasta).filePath(nomes[i]), lote) == TDesfechoArquivo::Importada) ++r.importadas;
            else ++r.outroModelo;
        } catch (const std::exception& e) {
            ++r.falhas;
            // The file name comes before the '|' and the reason after it, one entry for each
            // failure.
            r.erros << nomes[i] + QLatin1Char('|') + MensagemDaExcecao(e);
            LogErro(kArea, evento + QStringLiteral(": ") + nomes[i], MensagemDaExcecao(e));
        }
    }
    LogInfo(kArea, evento,
            QStringLiteral("%1 importada(s), %2 com falha, %3 de outro modelo").arg(r.importadas).arg(r.falhas).arg(r.outroModelo));
    return r;
}

QString MensagemFinal(const TResumo& r, QString& titulo, bool& sucesso, TLoteXml lote) {
    const bool nfce = lote == TLoteXml::NFCe;
    // Files of another model also deny success: 3 imported and 1 of another model give false with
    // "Importação concluída", while a single failure gives "Importação com falhas". An empty batch
    // has neither and counts as success.
    sucesso = r.falhas == 0 && r.outroModelo == 0;
    titulo = sucesso ? QStringLiteral("Pronto") : r.falhas == 0 ? QString::fromUtf8("Importação concluída")
                                                                : QString::fromUtf8("Importação com falhas");
    QString t = QStringLiteral("%1 %2 importada(s).").arg(r.importadas).arg(nfce ? QStringLiteral("NFC-e") : QStringLiteral("NF-e"));
    if (r.falhas > 0)
        t += QStringLiteral("\r\n\r\n") + QString::fromUtf8("%1 arquivo(s) com falha: abra a aba Erros para ver o motivo de cada um. "
                                                            "Corrigida a causa, importe o arquivo de novo.")
                                              .arg(r.falhas);
    if (r.outroModelo > 0)
        t += QStringLiteral("\r\n\r\n") +
             QString::fromUtf8("%1 arquivo(s) não são %2 e ficaram de fora.")
                 .arg(r.outroModelo)
                 .arg(nfce ? QStringLiteral("NFC-e (modelo 65)") : QStringLiteral("NF-e (modelo 55)"));
    return t;
}
}  // namespace ImportacaoXmlNFCe
