#pragma once
// The DANFSE drawn by the program itself from a note in the IPM layout (the
// city's XML kept in NFSE_MASTER.XML): one self-contained HTML page, printable
// on A4 or on the 80 mm roll, and the lines of the thermal receipt with the
// receipt printer's markup. The XML is searched as text, never parsed: the
// city's own documents carry what it wrote, and a missing tag gives an empty
// value or zero, never a failure. Everything from the database or the XML is
// escaped on the page and stripped of printer markup on the receipt.
#include "platform/base/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TDados;

// The record (as the console lists it) and the issuer, read by LerDadosDanfse.
struct TDadosDanfse {
    int codigo = 0;
    QString situacao, numero, serieRps, codigoVerificacao, chave, link, motivo, cliente, celular;
    QDate emissao;
    Decimal valor, iss;
    QString xml, nbs;   // nbs: the record's COD_NBS
    QString razao, fantasia, cnpj, im, ie, endereco, numeroEndereco, complemento, bairro, cep, cidade, uf, fone, email;
};

namespace DanfsePagina {
// The record and the current company; raises on a database error, empty
// (codigo 0) when the record is missing.
TDadosDanfse LerDadosDanfse(TDados& d, int aNfseMaster);
// The page uses the layout when the XML has both tags.
bool XmlNoLeiauteIPM(const QString& aXml);

// The page's text; `oItens` the items read and `oNbsImpresso` what the log
// says was printed as the last item's NBS.
QString MontarPagina(const TDadosDanfse& aDados, int& oItens, QString& oNbsImpresso);
// Writes the page as "DANFSE_<number>_yyyymmdd_hhnnss.html" in `aPasta`
// (UTF-8 with BOM, CRLF), logged; returns the path. Raises on a file error.
QString GravarPagina(const TDadosDanfse& aDados, const QString& aPasta);
// The folder "Relatorio/html" beside the program.
QString PastaDasPaginas();

// The thermal receipt's lines (markup of the receipt printer).
QStringList Linhas80mm(const TDadosDanfse& aDados);

// ---- field rules (exposed for the tests)
QString LerTagXml(const QString& aTexto, const QString& aTag);
Decimal LerDecimalXml(const QString& aTexto);
QString Dinheiro(const Decimal& aValor);   // 1.234,56
QString EscaparHtml(const QString& aTexto);
QString FormatarCnpjCpf(const QString& aTexto);
QString FormatarCep(const QString& aTexto);
QString FormatarFone(const QString& aTexto);
QString NomeDaUF(const QString& aUF);
QString AgruparDe4(const QString& aTexto);
QString SiglaSituacaoTributaria(const QString& aCodigo);
QString FormatarNbs(const QString& aNbs);
QString NbsDaNota(const QString& aCodNbs);
QString NbsDoItem(const QString& aItem, const QString& aNbsDaNota);
// The items of the XML, in order (each up to and including its "</lista>").
QStringList ItensDoXml(const QString& aXml);
// The page's phone of the taker: the two parts, or "Não informado".
QString TelefoneDoTomador(const QString& aDdd, const QString& aFone);
}  // namespace DanfsePagina
