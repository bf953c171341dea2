#pragma once
// The NF-e issued against the company's CNPJ (NFE_MANIFESTO): fetched from
// the national distribution by the company's cursor (EMPRESA.ULTIMONSU) or
// one by its access key, downloaded in full once manifested, and the
// recipient's manifest events that accept or refuse them. Every reaction
// reaches the user through the dialog routines; the window only shows the
// list and calls these.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TDados;
class TdmNFe;
struct TRetornoDistribuicao;
enum class TTipoEventoNFe;

// Outcome of one manifest event.
enum class TResultadoManifesto { rmNenhum, rmAceita, rmNaoVinculada, rmJaRegistrada, rmRecusada, rmParou };

class TNotasRecebidas {
public:
    TNotasRecebidas(TDados& d, TdmNFe& nfe);

    // One request by NSU, as the scan makes it.
    struct TLote {
        bool ok = false;
        int cStat = 0, documentos = 0;
        QString motivo, ultNSU, maxNSU;
    };

    // The user's text for an answer of the service.
    static QString TraduzirRetornoDistribuicao(int cStat, const QString& motivo, bool homologacao);
    // Moves the company's cursor forward only (a smaller or empty NSU does nothing).
    void AvancarUltimoNSU(const QString& nsu, int empresa);
    TLote BuscarLoteDistribuicao(const QString& cUF, const QString& cnpj, const QString& cursor);
    // "F3 · Buscar": the scan, with the one-hour pause after "nothing new".
    // The cycles' wait (1500 ms) goes through `esperar` (tests skip it).
    void Buscar(const std::function<void(int ms)>& esperar = {});
    // "F2 · Por Chave" and the purchase list: validates and looks one key up;
    // true when a row was inserted.
    bool LocalizarPorChave(const QString& chave);
    // The full XML of a row (by CODIGO) into its XML column; true when stored.
    bool BaixarXmlDaNota(int codigo);
    // The row's full XML for a purchase: the stored one when it still reads
    // and validates, else downloaded again; empty when it cannot be had
    // (the download told the user why).
    QString XmlParaCompra(int codigo);
    // The purchase mark: a COMPRA with the row's key makes it 'C'.
    bool MarcarSeGerouCompra(int codigo);

    // One event on the row `codigo`; `emLote` suppresses its dialogs.
    bool Manifestar(int codigo, TTipoEventoNFe tipo, bool emLote);
    TResultadoManifesto UltimoResultado() const { return m_resultado; }
    QString UltimoMotivo() const { return m_motivo; }
    // "F4 · Aceitar" for every row of `codigos` still P or A; the summary dialog at the end.
    void AceitarTodas(const std::vector<int>& codigos);
    bool EmLote() const { return m_emLote; }

    // The pause every window of this program shares (tests reset it).
    static void EsquecerPausa();

private:
    struct TLinha {
        int codigo = 0;
        QString chave, numero, nome, nsu, situacao;
        bool achou = false;
    };
    TLinha Linha(int codigo);
    void Mensagem(const QString& texto);
    QString Aviso() const;   // the homologation notice, or empty
    bool GravarSituacao(int codigo, const QString& letra);
    // Inserts a summary's row unless its key is listed (in any company); true when inserted.
    bool InserirResumo(const TRetornoDistribuicao& r, size_t i, bool limparDocumento);
    int CodigoDaUF();
    QString CnpjDaEmpresa();
    bool ConsultarPorChave(const QString& cUF, const QString& cnpj, const QString& chave);

    TDados& d;
    TdmNFe& m_nfe;
    TResultadoManifesto m_resultado = TResultadoManifesto::rmNenhum;
    QString m_motivo;
    bool m_emLote = false;
    bool m_homologacao = false;
};
