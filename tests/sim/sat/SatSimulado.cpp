// A simulated SAT device, built as the maker's library is: a shared library
// with the device's C functions, loaded by the program from the terminal's
// setting. Its state lives in the folder named by SAT_SIMULADO (the
// settings "sat.ini", the coupons issued in "vendas.txt", the last data
// received in "ultima_venda.xml"), so every process that loads it sees the
// same device.
//
// As strict as a device where the program depends on it: the activation code
// must match; the data-entry layout is checked field by field (identification,
// issuer, consumer document, each item's product and tax groups, payment
// groups, card credentials) and a coupon whose payments do not cover its total
// is refused. Issued coupons are returned complete (number, device serial,
// date, key, totals) and signed. "sat.ini" scripts the answers:
//   ativacao=<code>                   (default 12345678)
//   status=<code|message>             (default "08000|SAT em operacao")
//   venda=<code|error|message>        a scripted refusal of the next sends
#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <memory>
#include <string>

namespace {
// The serial is nine digits because it fills a fixed-width slot in the 43 digits that Emitir joins
// into the coupon key. It also goes into nserieSAT and into the hash written as SignatureValue.
constexpr const char* kSerie = "900004019";

// The variable is read on every call, so a process can switch folders between calls. Without it,
// everything falls back to one shared folder under the system's temporary directory.
QString Pasta() {
    const QString p = qEnvironmentVariable("SAT_SIMULADO");
    return p.isEmpty() ? QDir::tempPath() + QStringLiteral("/sat-simulado") : p;
}
// A new QSettings is built on each call, so edits made to sat.ini between calls are picked up.
// That also destroys the object the previous call returned: a reference must not be kept across
// another Ini() call on the same thread.
QSettings& Ini() {
    static thread_local std::unique_ptr<QSettings> s;
    s = std::make_unique<QSettings>(QDir(Pasta()).filePath(QStringLiteral("sat.ini")), QSettings::IniFormat);
    return *s;
}
// The pointer returned to the C caller stays valid only until the next answer on the same thread
// overwrites the buffer. The library keeps ownership, so the caller copies the text and doesn't
// free it.
const char* Devolver(const QString& texto) {
    static thread_local std::string buffer;
    buffer = texto.toStdString();
    return buffer.c_str();
}
// The caller's session number comes back as the first field. The free text goes in with the last
// arg(), so a percent sign inside it is never taken for a placeholder.
QString Resposta(int sessao, const QString& resto) { return QStringLiteral("%1|%2").arg(sessao).arg(resto); }

// 2-decimal money as the device computes it (cents, truncated).
qint64 Centavos(const QString& v) {
    // Half a cent is added before the cast, so the value is rounded to the nearest cent: "1.15"
    // times 100 is 114.99999999999999 in binary, and plain truncation would give 114 instead of
    // 115. Text that is not a number, the empty string included, gives -1.
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? static_cast<qint64>(d * 100 + (d >= 0 ? 0.5 : -0.5)) : -1;
}
// The cents are padded to two digits, so 1205 becomes "12.05". This holds for non-negative
// amounts; the remainder of a negative one would carry its own minus sign.
QString Reais(qint64 c) { return QStringLiteral("%1.%2").arg(c / 100).arg(c % 100, 2, 10, QLatin1Char('0')); }

// The fields read from the XML stay as text so that Conferir can check how they were written, such
// as the number of decimals. vProd and vItem are in cents and remain zero until Conferir computes
// them.
struct TItem {
    QString nItem, cProd, cEAN, xProd, CFOP, uCom, qCom, vUnCom, indRegra, vDesc, vOutro;
    QStringList grupos;   // tax groups seen (ICMS00, PISAliq...)
    QString orig, cstOuCsosn;
    qint64 vProd = 0, vItem = 0;
};
// Ler fills the received data, and Conferir then adds pagos and vCFe, which Emitir prints; the
// three must run in that order. All amounts are in cents, and an empty destDoc means that the
// consumer was not identified.
struct TVenda {
    QString versao, ideCNPJ, signAC, numeroCaixa, emitCNPJ, emitIE, indRat, destDoc;
    QList<TItem> itens;
    qint64 vDescSubtot = 0, vAcresSubtot = 0, pagos = 0, vCFe = 0;
    QStringList mp;   // "cMP|vMP|cAdmC"
};

// Keeps a stack of open element names and stores each text when its element closes, choosing the
// field by the parent's name. That is how the CNPJ of ide, emit and dest are told apart. On
// malformed XML erro is set and the sale returned is only partly filled, so erro must be checked
// before using it.
TVenda Ler(const QByteArray& xml, QString& erro) {
    TVenda v;
    QXmlStreamReader r(xml);
    QStringList caminho;
    QString texto, cMP, vMP, cAdmC;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QString n = r.name().toString();
            caminho << n;
            // Drops the indentation gathered since the parent opened, which would otherwise be
            // mixed into this element's text.
            texto.clear();
            if (n == QLatin1String("infCFe")) v.versao = r.attributes().value("versaoDadosEnt").toString();
            if (n == QLatin1String("det")) {
                v.itens.append(TItem{});
                v.itens.last().nItem = r.attributes().value("nItem").toString();
            }
            // Matches the specific group, such as ICMS00 or PISAliq, and not its plain ICMS, PIS
            // or COFINS wrapper, so each tax adds one entry instead of two.
            const bool grupo = (n.startsWith(QLatin1String("ICMS")) && n != QLatin1String("ICMS")) ||
                               (n.startsWith(QLatin1String("PIS")) && n != QLatin1String("PIS")) ||
                               (n.startsWith(QLatin1String("COFINS")) && n != QLatin1String("COFINS"));
            if (grupo && !v.itens.isEmpty()) v.itens.last().grupos << n;
            // Clears the previous payment, so that a cAdmC sent with a card doesn't carry over to
            // a later payment that has none.
            if (n == QLatin1String("MP")) cMP = vMP = cAdmC = QString();
        } else if (r.isCharacters()) {
            // The reader may deliver one element's text in several pieces, so they are joined.
            texto += r.text().toString();
        } else if (r.isEndElement()) {
            const QString n = r.name().toString();
            // The closing element is still on top of the stack, which puts its parent second from
            // the end. It is removed only at the bottom of this branch.
            const QString pai = caminho.size() > 1 ? caminho.at(caminho.size() - 2) : QString();
            const QString t = texto.trimmed();
            TItem* item = v.itens.isEmpty() ? nullptr : &v.itens.last();
            if (pai == QLatin1String("ide")) {
                if (n == QLatin1String("CNPJ")) v.ideCNPJ = t;
                if (n == QLatin1String("signAC")) v.signAC = t;
                if (n == QLatin1String("numeroCaixa")) v.numeroCaixa = t;
            } else if (pai == QLatin1String("emit")) {
                if (n == QLatin1String("CNPJ")) v.emitCNPJ = t;
                if (n == QLatin1String("IE")) v.emitIE = t;
                if (n == QLatin1String("indRatISSQN")) v.indRat = t;
            } else if (pai == QLatin1String("dest") && (n == QLatin1String("CPF") || n == QLatin1String("CNPJ"))) {
                v.destDoc = t;
            } else if (pai == QLatin1String("prod") && item) {
                // This array and nomes run in parallel: a new field needs an entry at the same
                // position in both, and the loop's limit of 10 raised.
                QString* campos[] = {&item->cProd, &item->cEAN, &item->xProd, &item->CFOP, &item->uCom, &item->qCom,
                                     &item->vUnCom, &item->indRegra, &item->vDesc, &item->vOutro};
                const char* nomes[] = {"cProd", "cEAN", "xProd", "CFOP", "uCom", "qCom", "vUnCom", "indRegra", "vDesc", "vOutro"};
                for (int i = 0; i < 10; ++i)
                    if (n == QLatin1String(nomes[i])) *campos[i] = t;
            } else if (pai.startsWith(QLatin1String("ICMS")) && item) {
                if (n == QLatin1String("Orig")) item->orig = t;
                if (n == QLatin1String("CST") || n == QLatin1String("CSOSN")) item->cstOuCsosn = t;
            } else if (pai == QLatin1String("DescAcrEntr")) {
                if (n == QLatin1String("vDescSubtot")) v.vDescSubtot = Centavos(t);
                if (n == QLatin1String("vAcresSubtot")) v.vAcresSubtot = Centavos(t);
            } else if (pai == QLatin1String("MP")) {
                if (n == QLatin1String("cMP")) cMP = t;
                if (n == QLatin1String("vMP")) vMP = t;
                if (n == QLatin1String("cAdmC")) cAdmC = t;
            }
            // The three parts are joined even when some are empty, as in "01|10.00|", so Conferir
            // can always split the entry and read index 2.
            if (n == QLatin1String("MP")) v.mp << cMP + '|' + vMP + '|' + cAdmC;
            texto.clear();
            if (!caminho.isEmpty()) caminho.removeLast();
        }
    }
    if (r.hasError()) erro = QStringLiteral("XML mal formado: ") + r.errorString();
    return v;
}

// Returns the text of the first rule broken, or an empty string when the sale is accepted. It also
// computes the item values, the total and the amount paid; pagos is accumulated, so it must run
// once per sale.
QString Conferir(TVenda& v) {
    static const QRegularExpression cnpj(QStringLiteral("^\\d{14}$")), caixa(QStringLiteral("^\\d{3}$")),
        cfop(QStringLiteral("^\\d{4}$")), ean(QStringLiteral("^(\\d{8}|\\d{12}|\\d{13}|\\d{14})$")),
        qtd(QStringLiteral("^\\d+\\.\\d{4}$")), valor(QStringLiteral("^\\d+\\.\\d{2,3}$")), digito(QStringLiteral("^\\d$"));
    static const QStringList versoes{QStringLiteral("0.07"), QStringLiteral("0.08"), QStringLiteral("0.09")};
    static const QStringList meios{"01", "02", "03", "04", "05", "10", "11", "12", "13", "99"};
    if (!versoes.contains(v.versao)) return QStringLiteral("versaoDadosEnt invalida: ") + v.versao;
    if (!cnpj.match(v.ideCNPJ).hasMatch()) return QStringLiteral("ide/CNPJ invalido");
    if (v.signAC.isEmpty()) return QStringLiteral("ide/signAC ausente");
    if (!caixa.match(v.numeroCaixa).hasMatch()) return QStringLiteral("ide/numeroCaixa invalido");
    if (!cnpj.match(v.emitCNPJ).hasMatch()) return QStringLiteral("emit/CNPJ invalido");
    if (v.emitIE.isEmpty()) return QStringLiteral("emit/IE ausente");
    if (v.indRat != QLatin1String("S") && v.indRat != QLatin1String("N")) return QStringLiteral("emit/indRatISSQN invalido");
    // The consumer is optional. When present, only the length is checked: 11 characters for a CPF,
    // 14 for a CNPJ.
    if (!v.destDoc.isEmpty() && v.destDoc.size() != 11 && v.destDoc.size() != 14)
        return QStringLiteral("dest: documento invalido ") + v.destDoc;
    if (v.itens.isEmpty()) return QStringLiteral("CF-e sem itens");
    qint64 soma = 0;
    for (int i = 0; i < v.itens.size(); ++i) {
        TItem& it = v.itens[i];
        const QString q = QStringLiteral("item %1: ").arg(i + 1);
        // Items must be numbered 1, 2, 3 without gaps. The comparison is between texts, so "01" is
        // refused too.
        if (it.nItem != QString::number(i + 1)) return q + QStringLiteral("nItem fora de ordem");
        if (it.cProd.isEmpty() || it.xProd.isEmpty() || it.uCom.isEmpty()) return q + QStringLiteral("cProd/xProd/uCom ausente");
        if (!it.cEAN.isEmpty() && !ean.match(it.cEAN).hasMatch()) return q + QStringLiteral("cEAN invalido");
        if (!cfop.match(it.CFOP).hasMatch()) return q + QStringLiteral("CFOP invalido");
        // The quantity needs exactly four decimals and the unit price two or three: "1.0000" and
        // "9.99" pass, "1" and "9.9" don't.
        if (!qtd.match(it.qCom).hasMatch() || !valor.match(it.vUnCom).hasMatch()) return q + QStringLiteral("qCom/vUnCom invalido");
        if (it.indRegra != QLatin1String("A") && it.indRegra != QLatin1String("T")) return q + QStringLiteral("indRegra invalido");
        // Ler adds one entry per tax group, so a complete item has three, for example ICMS00,
        // PISAliq and COFINSAliq.
        if (it.grupos.size() != 3) return q + QStringLiteral("grupos de ICMS, PIS e COFINS incompletos");
        if (!digito.match(it.orig).hasMatch() || it.cstOuCsosn.isEmpty()) return q + QStringLiteral("Orig/CST invalido");
        // The device multiplies and truncates (indRegra T) or rounds (A).
        const double bruto = it.qCom.toDouble() * it.vUnCom.toDouble() * 100;
        // With 0.1580 x 9.99 the product is 157.842 cents: T gives 157 and A gives 158. The 1e-6
        // keeps T from losing a cent to binary error, as in 1.0000 x 1.15, which comes out just
        // below 115.
        it.vProd = it.indRegra == QLatin1String("T") ? static_cast<qint64>(bruto + 1e-6) : static_cast<qint64>(bruto + 0.5);
        // Discount and surcharge are optional. The empty test is needed because Centavos returns
        // -1 for empty text, which would shift the item by a cent.
        it.vItem = it.vProd - (it.vDesc.isEmpty() ? 0 : Centavos(it.vDesc)) + (it.vOutro.isEmpty() ? 0 : Centavos(it.vOutro));
        soma += it.vItem;
    }
    // The subtotal discount and surcharge apply after the items are summed: items of 10.00 with a
    // discount of 0.50 give a total of 9.50.
    v.vCFe = soma - v.vDescSubtot + v.vAcresSubtot;
    if (v.mp.isEmpty()) return QStringLiteral("pgto sem MP");
    for (const QString& mp : v.mp) {
        const QStringList p = mp.split('|');
        if (!meios.contains(p[0])) return QStringLiteral("cMP invalido: ") + p[0];
        // Also catches an amount that is missing or not a number, since Centavos gives -1 for it.
        if (Centavos(p[1]) <= 0) return QStringLiteral("vMP invalido");
        if ((p[0] == QLatin1String("03") || p[0] == QLatin1String("04")) && p[2].isEmpty())
            return QStringLiteral("cAdmC obrigatorio para cartao");
        v.pagos += Centavos(p[1]);
    }
    // Paying more than the total is accepted; Emitir writes the difference as change, so 10.00
    // paid for 9.50 gives a vTroco of 0.50.
    if (v.pagos < v.vCFe) return QStringLiteral("pagamentos (%1) menores que o total (%2)").arg(Reais(v.pagos), Reais(v.vCFe));
    return {};
}

// Modulo 11 check digit: weights 2 to 9 repeat from the rightmost digit. For a short input "43",
// 3x2 + 4x3 = 18, the remainder by 11 is 7, and 11 - 7 gives "4". Results of 10 and 11 don't fit
// in one digit and become 0. The input must hold digits only.
QString DigitoVerificador(const QString& chave43) {
    int soma = 0, peso = 2;
    for (int i = chave43.size() - 1; i >= 0; --i) {
        soma += chave43.at(i).digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    const int r = 11 - soma % 11;
    return QString::number(r >= 10 ? 0 : r);
}

// The coupon as issued: the data received with the device's fields, totals and signature.
QByteArray Emitir(const QByteArray& entrada, const TVenda& v, int numero, QString& chave) {
    const QDateTime agora = QDateTime::currentDateTime();
    // Derived from the coupon number instead of drawn at random, so the same number always gives
    // the same code: coupon 1 gives "007919".
    const QString cnf = QStringLiteral("%1").arg(numero * 7919 % 1000000, 6, 10, QLatin1Char('0'));
    // The widths 2 + 4 + 14 + 2 + 9 + 6 + 6 add up to 43 digits. This relies on Conferir having
    // accepted emitCNPJ as exactly 14 digits.
    const QString c43 = QStringLiteral("35") + agora.toString(QStringLiteral("yyMM")) + v.emitCNPJ + QStringLiteral("59") +
                        QLatin1String(kSerie) + QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')) + cnf;
    chave = c43 + DigitoVerificador(c43);
    QByteArray saida;
    QXmlStreamWriter w(&saida);
    QXmlStreamReader r(entrada);
    // Index into v.itens, raised at each det start tag. It matches because Ler appended the items
    // in the same document order.
    int det = -1;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartDocument()) w.writeStartDocument();
        else if (r.isStartElement()) {
            w.writeStartElement(r.name().toString());
            if (r.name() == QLatin1String("infCFe")) {
                // The attributes received on infCFe are replaced by these, while those of other
                // elements, such as nItem, are copied unchanged.
                w.writeAttribute("Id", QStringLiteral("CFe") + chave);
                w.writeAttribute("versao", QStringLiteral("0.08"));
                w.writeAttribute("versaoDadosEnt", v.versao);
                w.writeAttribute("versaoSB", QStringLiteral("010000"));
            } else {
                w.writeAttributes(r.attributes());
            }
            if (r.name() == QLatin1String("det")) ++det;
        } else if (r.isCharacters() && !r.isWhitespace()) {
            w.writeCharacters(r.text().toString());
        } else if (r.isEndElement()) {
            const QString n = r.name().toString();
            // The device's fields are written just before the closing tag, so they come after the
            // children the program sent in the same group.
            if (n == QLatin1String("ide")) {
                w.writeTextElement("cUF", "35");
                w.writeTextElement("cNF", cnf);
                w.writeTextElement("mod", "59");
                w.writeTextElement("nserieSAT", QLatin1String(kSerie));
                w.writeTextElement("nCFe", QStringLiteral("%1").arg(numero, 6, 10, QLatin1Char('0')));
                w.writeTextElement("dEmi", agora.toString(QStringLiteral("yyyyMMdd")));
                w.writeTextElement("hEmi", agora.toString(QStringLiteral("HHmmss")));
                w.writeTextElement("cDV", chave.right(1));
                w.writeTextElement("tpAmb", "2");
            } else if (n == QLatin1String("prod") && det >= 0) {
                w.writeTextElement("vProd", Reais(v.itens.at(det).vProd));
                w.writeTextElement("vItem", Reais(v.itens.at(det).vItem));
            } else if (n == QLatin1String("total")) {
                w.writeTextElement("vCFe", Reais(v.vCFe));
            } else if (n == QLatin1String("pgto")) {
                // Cannot be negative, because Conferir refuses payments below the total.
                w.writeTextElement("vTroco", Reais(v.pagos - v.vCFe));
            } else if (n == QLatin1String("CFe")) {
                // Both values are plain SHA-256 hashes, and no certificate or private key takes
                // part: the first covers the received bytes and the key, the second that digest
                // and the serial. Written as CFe closes, the block follows infCFe as its sibling.
                const QByteArray resumo = QCryptographicHash::hash(entrada + chave.toLatin1(), QCryptographicHash::Sha256);
                w.writeStartElement("Signature");
                w.writeDefaultNamespace(QStringLiteral("http://www.w3.org/2000/09/xmldsig#"));
                w.writeTextElement("DigestValue", QString::fromLatin1(resumo.toBase64()));
                w.writeTextElement("SignatureValue", QString::fromLatin1(
                                                         QCryptographicHash::hash(resumo + kSerie, QCryptographicHash::Sha256).toBase64()));
                w.writeEndElement();
            }
            w.writeEndElement();
        } else if (r.isEndDocument()) {
            w.writeEndDocument();
        }
    }
    return saida;
}

// Appends one line, so the newest record is always the last, which CancelarUltimaVenda depends on.
// The folder is not created here, and if the file can't be opened the line is dropped without an
// error.
void Anotar(const QString& arquivo, const QString& linha) {
    QFile f(QDir(Pasta()).filePath(arquivo));
    if (f.open(QIODevice::Append | QIODevice::Text)) f.write((linha + '\n').toUtf8());
}
}  // namespace

extern "C" {
// Needs no activation code. With the default setting and session 5 it answers "5|08000|SAT em
// operacao||".
__attribute__((visibility("default"))) const char* ConsultarSAT(int numeroSessao) {
    return Devolver(Resposta(numeroSessao, Ini().value("status", QStringLiteral("08000|SAT em operacao")).toString() + "||"));
}

__attribute__((visibility("default"))) const char* EnviarDadosVenda(int numeroSessao, const char* codigoDeAtivacao,
                                                                     const char* dadosVenda) {
    // The folder must exist before anything is written, since neither opening a file below nor
    // Anotar creates it.
    QDir().mkpath(Pasta());
    QSettings& ini = Ini();
    const QByteArray entrada(dadosVenda ? dadosVenda : "");
    // Saved before any check, so the data of a refused sale can be inspected as well. A null
    // pointer was turned into empty data, which Ler later reports as malformed XML.
    QFile f(QDir(Pasta()).filePath(QStringLiteral("ultima_venda.xml")));
    if (f.open(QIODevice::WriteOnly)) f.write(entrada);
    if (QString::fromUtf8(codigoDeAtivacao) != ini.value("ativacao", QStringLiteral("12345678")).toString())
        return Devolver(Resposta(numeroSessao, QStringLiteral("06001|1999|Codigo de ativacao invalido|||")));
    // A scripted answer comes after the activation check but before the data is read, so it uses
    // up no coupon number. It stays in force until the setting is removed. Text with commas must
    // be quoted in sat.ini, or QSettings reads a list and toString() gives an empty string.
    const QString roteiro = ini.value("venda").toString();
    if (!roteiro.isEmpty()) return Devolver(Resposta(numeroSessao, roteiro + QStringLiteral("|||")));
    QString erro;
    TVenda v = Ler(entrada, erro);
    if (erro.isEmpty()) erro = Conferir(v);
    if (!erro.isEmpty()) {
        // The reason is also kept in a file of its own, apart from the answer given to the
        // program.
        Anotar(QStringLiteral("recusas.txt"), erro);
        return Devolver(Resposta(numeroSessao, QStringLiteral("06010|1999|Erro de validacao do conteudo: %1|||").arg(erro)));
    }
    // Only an accepted sale takes a number, so refusals leave no gaps. It is written to disk
    // before the coupon is built, so the next call, even from another process, continues from it.
    const int numero = ini.value("ultimo_cfe", 0).toInt() + 1;
    ini.setValue("ultimo_cfe", numero);
    ini.sync();
    QString chave;
    const QByteArray cfe = Emitir(entrada, v, numero, chave);
    // The key must stay in the second column, where CancelarUltimaVenda looks for it.
    Anotar(QStringLiteral("vendas.txt"), QStringLiteral("%1|%2|%3").arg(numero).arg(chave, Reais(v.vCFe)));
    // Counting from zero with the session number, the coupon is field 6, the time 7, the key 8,
    // the total 9 and the consumer's document 10. Base64 has no "|", so the XML can't upset the
    // field positions.
    return Devolver(Resposta(numeroSessao, QStringLiteral("06000|0000|Emitido com sucesso + conteudo notas.|||%1|%2|CFe%3|%4|%5|")
                                               .arg(QString::fromLatin1(cfe.toBase64()),
                                                    QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")),
                                                    chave, Reais(v.vCFe), v.destDoc)));
}

__attribute__((visibility("default"))) const char* CancelarUltimaVenda(int numeroSessao, const char* codigoDeAtivacao,
                                                                        const char* chave, const char* dadosCancelamento) {
    Q_UNUSED(dadosCancelamento);
    if (QString::fromUtf8(codigoDeAtivacao) != Ini().value("ativacao", QStringLiteral("12345678")).toString())
        return Devolver(Resposta(numeroSessao, QStringLiteral("07001|1999|Codigo de ativacao invalido|||")));
    // The key is accepted with or without its "CFe" prefix, while vendas.txt stores it without.
    const QString c = QString::fromLatin1(chave).remove(QStringLiteral("CFe"));
    QFile f(QDir(Pasta()).filePath(QStringLiteral("vendas.txt")));
    // A missing file gives an empty list, so cancelling before any sale gets the same refusal as a
    // key that is not the last one.
    const QStringList linhas = f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts) : QStringList();
    if (linhas.isEmpty() || linhas.last().section('|', 1, 1) != c)
        return Devolver(Resposta(numeroSessao, QStringLiteral("07007|1999|Cupom nao e o ultimo emitido|||")));
    Anotar(QStringLiteral("cancelamentos.txt"), c);
    const QByteArray canc = QStringLiteral("<CFeCanc><infCFe Id=\"CFe%1\" chCanc=\"CFe%2\"/></CFeCanc>").arg(c, c).toUtf8();
    // Data, time and key sit in fields 6, 7 and 8, the same positions as in the answer to a sale.
    return Devolver(Resposta(numeroSessao, QStringLiteral("07000|0000|Cupom cancelado com sucesso|||%1|%2|CFe%3|||")
                                               .arg(QString::fromLatin1(canc.toBase64()),
                                                    QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")), c)));
}

// Returns the list of issued coupons as the log, in base64 so that its own "|" and line breaks
// don't split the answer. With no sales yet, it still reports success, with an empty last field.
__attribute__((visibility("default"))) const char* ExtrairLogs(int numeroSessao, const char* codigoDeAtivacao) {
    if (QString::fromUtf8(codigoDeAtivacao) != Ini().value("ativacao", QStringLiteral("12345678")).toString())
        return Devolver(Resposta(numeroSessao, QStringLiteral("15001|Codigo de ativacao invalido|||")));
    QFile f(QDir(Pasta()).filePath(QStringLiteral("vendas.txt")));
    const QByteArray log = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    return Devolver(Resposta(numeroSessao, QStringLiteral("15000|Transferencia completa|||%1").arg(QString::fromLatin1(log.toBase64()))));
}
}
