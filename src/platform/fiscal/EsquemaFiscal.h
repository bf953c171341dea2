#pragma once
// Validation of fiscal XML against the official XSD packages. Each schema file
// is parsed once per run and kept (its pattern facets matched outside libxml2
// where the schema allows, see PadroesDoEsquema.h); validating takes the
// schema's own messages, each prefixed by the path of the element it is about.
#include "platform/base/Excecao.h"

#include <QString>
#include <QStringList>

typedef struct _xmlDoc xmlDoc;

class ErroEsquema : public Excecao {
public:
    ErroEsquema(const QString& mensagem, QStringList erros)
        : Excecao(mensagem), m_erros(std::move(erros)) {}
    QString Classe() const override { return QStringLiteral("ErroEsquema"); }
    const QStringList& Erros() const { return m_erros; }

private:
    QStringList m_erros;
};

namespace EsquemaFiscal {
// The NF-e packages inside a schema folder: the reform one (IBS/CBS groups)
// and the one of the layout before it.
inline constexpr const char* PacoteReforma = "PL_010_V1.30";
inline constexpr const char* PacoteAnterior = "PL_009_V4";

// Schema folder of the program when the settings name none:
// <program folder>/Schemas (holding nfe/, cte/, mdfe/), or the Schemas
// installed beside the executable when the program folder has none.
QString PastaPadrao();
// The folder the settings name when it holds the official package, the
// program's own otherwise: the setting's default names the NF-e folder and
// older installations keep other layouts, while every reader here expects the
// root holding nfe/.
QString PastaEmUso(const QString& configurada);

// Errors of `doc` against `arquivoXsd` (empty when valid). A document not yet
// signed may leave out its Signature: pass assinado = false and that one
// missing element is not an error.
QStringList Validar(xmlDoc* doc, const QString& arquivoXsd, bool assinado = true);
// Same, raising ErroEsquema "Falha na validação do XML pelo schema: " + the
// first messages.
void ExigirValido(xmlDoc* doc, const QString& arquivoXsd, bool assinado = true);
// The same two for a document's UTF-8 text (as the program writes its notes):
// the answer is the one Validar gives for the text read back.
QStringList ValidarTexto(const QByteArray& xml, const QString& arquivoXsd, bool assinado = true);
void ExigirValidoTexto(const QByteArray& xml, const QString& arquivoXsd, bool assinado = true);

// Whether `arquivoXsd` was compiled already in this run (the first check
// against it compiles it).
bool Compilado(const QString& arquivoXsd);

// nfe_v4.00.xsd of the package in the folder (`pasta`/nfe/<pacote>/...).
QString ArquivoNFe(const QString& pasta, const char* pacote = PacoteReforma,
                   const char* xsd = "nfe_v4.00.xsd");
}
