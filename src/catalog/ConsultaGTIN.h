#pragma once
// Filling a product from its barcode: the outside GTIN database (product data
// by GTIN, asked with the company's token), the product photo fetched from the
// address its answer gives (through an image proxy when the picture's host
// refuses), the brand and group found by name, and the photo chosen from a
// file. The exchange runs on a background thread and touches no screen or
// data set; what it brought is applied to the product on the screen's thread.
//
// The outside services are off unless this computer's "Servicos.ini" (program
// folder) names them in [Consultas]: GTIN= the API address (the GTIN resource
// is "/gtins/<GTIN>.json" under it), GTIN_PAGINA= the public product page with
// {gtin} in place of the code (sent as the Referer of the photo), PROXY_IMAGEM=
// the image-resizing proxy, BUSCA_IMAGEM= the web image search. Without an
// address nothing is asked outside.
#include "catalog/CadastroProduto.h"

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>

class TDados;

struct TServicosGTIN {
    QString Api, PaginaProduto, ProxyImagem, BuscaImagem;
};
TServicosGTIN ServicosGTINDaInstalacao();

// The checks before a look-up, in order (barcode of digits only, not a code
// of the shop's own ranges, the company's token, the service configured):
// the warning's title and message of the first that fails, else both empty.
struct TRecusaGTIN {
    QString Titulo, Mensagem;
    bool Vazia() const { return Mensagem.isEmpty(); }
};
TRecusaGTIN RecusaDaConsultaGTIN(const QString& gtin, const QString& token, const TServicosGTIN& servicos);
// The company's token of the GTIN service, in clear (empty when none or unreadable).
QString TokenGTINDaEmpresa(TDados& dados);

// One look-up: what it asks and what came back.
struct TTrabalhoGTIN {
    QString Gtin, Token;
    TServicosGTIN Servicos;
    bool Sucesso = false;
    QByteArray Resposta;
    QString Erro;
    // The photo of the answer, fetched in the same exchange (empty when none).
    QByteArray Foto;
    QString ArquivoFoto;
};
// The exchange, blocking (run it on a background thread): the product data,
// then its photo. `aoAvancar` receives the overlay's title and detail before
// each step (called on the exchange's thread). Never raises.
void ExecutarConsultaGTIN(TTrabalhoGTIN& t, const std::function<void(const QString&, const QString&)>& aoAvancar = {});
// The user's text of an HTTP refusal of the service.
QString TextoDaRecusaGTIN(int status);
// Look-ups under way in this run (for the program's end and the tests).
int ConsultasGTINEmCurso();

// What the answer filled.
struct TResultadoGTIN {
    QStringList Detalhes;
    QString UrlFoto;
    bool MarcaOuGrupo = false;  // a brand or a group was set: the lists must be reloaded
};
// Applies the answer's members to the product, each only when present. The
// columns in `manter` (typed by the user while the look-up ran) are left as
// they are. Brands and groups missing are created (their own commits).
TResultadoGTIN AplicarRespostaGTIN(TDados& dados, TProdutoEmEdicao& p, const QJsonObject& resposta,
                                   const QStringList& manter = {});
// The picture address of an answer ("gtin_picture", else "thumbnail"), an
// address beginning "//" made https.
QString UrlDaFotoGTIN(const QJsonObject& resposta);

// The code of the brand (group of the logged-in company) of that name, in any
// letter case, created when missing; 0 for a blank name.
int MarcaPeloNome(TDados& dados, const QString& nome, bool& criada);
int GrupoPeloNome(TDados& dados, const QString& nome, bool& criado);

// The photo of a GTIN: the cache file "imgProdutos/<GTIN>.jpg" when it holds a
// JPEG; otherwise the picture fetched from the address (then through the image
// proxy when the host refuses or sends nothing), decoded, checked and kept in
// the cache. Empty when nothing usable came; never raises.
QByteArray BaixarFotoProduto(const QString& url, const QString& gtin, const TServicosGTIN& servicos, QString& arquivo);

// A picture the user chose: refused with the message when the file is not a
// picture the program can read, is larger than 10 MB or has a side above
// 8000 pixels; otherwise the JPEG of it stretched to 300 × 300.
struct TFotoEscolhida {
    QByteArray Jpeg;
    QString Recusa;
};
TFotoEscolhida FotoDoArquivo(const QString& arquivo);
// The same checks on bytes that came from outside (empty message when usable).
QString RecusaDaImagem(const QByteArray& bytes, QImage* imagem = nullptr);

// The address of the web image search for a description (empty when the
// search is not configured).
QString EnderecoDaBuscaDeFoto(const TServicosGTIN& servicos, const QString& descricao);

// "Foto na referência": the photo written to every other active product of
// that reference, in one commit; how many products received it.
int GravarFotoNaReferencia(TDados& dados, const QString& referencia, int exceto, const QByteArray& foto);
