#pragma once
#include <QDateTime>
// The MDF-e events the program sends: cancellation, closing, inclusion of a
// driver or of DF-e, payment of the operation and its change. Each event is
// checked against its schema and signed before it leaves; each registered
// event (135, 136) is kept in MDFE_EVENTOS with the user who sent it, and a
// registered cancellation or closing moves the manifest to 'C' or 'E'. Any
// other answer raises the authority's motive and nothing is stored.
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class TConexao;
class TCertificadoA1;

struct TComponenteMDFe {
    int tpAmb = 2;
    QString pastaEsquemas, arquivoCAs;
    int limiteSegundos = 30;
    std::shared_ptr<TCertificadoA1> certificado;
};

// A value component of a payment: tpComp 0 toll voucher, 1 taxes, 2
// expenses, 3 freight, 4 other (sent as 01, 02, 03, 04, 99).
struct TMDFePagtoCompItem {
    int tpComp = 0;
    double vComp = 0;
    QString xComp;
};

struct TMDFePagtoEvento {
    QString xNome, CPFCNPJ, idEstrangeiro;
    double vContrato = 0;
    int indPag = 0;   // 0 cash, 1 term
    bool indAltoDesemp = false, indAntecipa = false;
    QString codAgPorto;
    int tpPag = 0;
    std::vector<TMDFePagtoCompItem> comp;
    QString codBanco, codAgencia, CNPJIPEF, PIX;
};

// The layout code of a component type typed by the operator ("01".."04",
// "99"); -1 for anything else.
int TipoComponenteDoCodigo(const QString& codigo);
// The 44-digit keys in a pasted text, in order, each once; pieces of
// other lengths are ignored.
QStringList ChavesDoTexto(const QString& texto);
// Next sequence of the events of a key: highest N_SEQ_EVENTO + 1, or 1.
int ProximaSequenciaEventoMDFe(TConexao& conexao, const QString& chave);
// Protocol of the last registered closing of a key; empty when none.
QString ProtocoloEncerramentoMDFe(TConexao& conexao, const QString& chave);

// An event sent whose answer was never written down (no answer came, or the program stopped first): it keeps its
// sequence and goes again as it was.
struct TEventoPendenteMDFe {
    int Tipo = 0, Sequencia = 0;
    QDateTime Hora;
};
// The pending events of one manifest, oldest first.
std::vector<TEventoPendenteMDFe> EventosPendentesMDFe(TConexao& conexao, int codigoManifesto);

class TDmMDFe {
public:
    // The company's MDF-e settings: environment, schema folder
    // (MDFE_PATH_SCHEMA, else the program's), its certificate.
    static TComponenteMDFe ConfiguraMDFe(TConexao& conexao, int empresa);
    TDmMDFe(TConexao& conexao, TComponenteMDFe componente, int usuario);
    bool EnviarCancelamento(const QString& chave, const QString& protocolo, const QString& justificativa, const QString& cnpjEmit);
    bool EnviarEncerramento(const QString& chave, const QString& protocolo, const QString& cnpjEmit, int codUF, int codMun);
    // Not offered by the layout in force: raises at once, nothing is sent.
    bool EnviarCancelEncerramento(const QString& chave, const QString& protocoloEncerramento, const QString& justificativa,
                                  const QString& cnpjEmit);
    bool EnviarInclusaoCondutor(const QString& chave, const QString& cnpjEmit, const QString& xNome, const QString& cpf, int nSeq);
    // The manifest's protocol, its loading city and its destination city come from MDFE_MASTER.
    bool EnviarInclusaoDFe(const QString& chave, const QString& cnpjEmit, const QStringList& chavesNFe, int nPercurso, int nSeq);
    bool EnviarPagtoOperacao(const QString& chave, const QString& cnpjEmit, const TMDFePagtoEvento& pagto, int nSeq);
    bool EnviarAlteracaoPagto(const QString& chave, const QString& cnpjEmit, const TMDFePagtoEvento& pagto, int nSeq);
    // The pending event of `tipo` of a key sent again as it was: true when the authority registers it (or says it
    // already has it), false when it refuses it (the row goes, so it can be sent anew); no answer raises and it stays.
    bool ReenviarPendente(const QString& chave, int tipo);

private:
    struct TEvento;
    bool Enviar(const TEvento& ev);
    // One signed event to the authority, written down before it leaves and answered after: true when registered.
    bool Entregar(const QString& chave, int tipo, int linha, const QByteArray& assinado, bool reenvio);
    QString ProtocoloDoManifesto(const QString& chave) const;
    TConexao& m_conexao;
    TComponenteMDFe m_comp;
    int m_usuario;
};
