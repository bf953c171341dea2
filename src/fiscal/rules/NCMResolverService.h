#pragma once
// The NCM suggestion service: the NCM of a product described in words, asked
// of an outside NCM prediction service, with the best code's confidence, the
// other candidates and, when a check is installed, whether the code is in
// force. Answers that succeeded are kept for the whole run, keyed by the
// trimmed, upper-cased description. No operation raises for service
// problems: a failure is an answer without success, with its text, and a log
// line.
//
// The service is off unless this computer's "Servicos.ini" (program folder)
// names its base address in [Consultas] NCM=; without it nothing is asked
// outside and every answer says so.
#include <QHash>
#include <QList>
#include <QString>
#include <functional>

struct TNCMSugestao {
    QString NCM;
    double Confianca = 0;
};

enum class TNCMDecisao { ndDescartar, ndSugerir, ndAceitar };

struct TNCMResultado {
    bool Sucesso = false;
    QString NCM;
    double Confianca = 0;
    QString DescricaoNCM;
    QList<TNCMSugestao> Sugestoes;
    bool Vigente = false;
    bool VigenciaConferida = false;
    QString Erro;

    TNCMDecisao Decisao() const;
    // The confidence as a whole percentage (ties to even).
    int ConfiancaPerc() const;
    // "22021000 (92%)", with " [fora da nomenclatura vigente]" when checked and
    // not in force; "sem resultado" without success.
    QString Resumo() const;
};

class TNCMResolverService {
public:
    using TValidadorVigencia = std::function<bool(const QString& ncm)>;

    TNCMResultado ResolverDetalhado(const QString& aTexto);
    bool Resolver(const QString& aTexto, QString& aNCM, QString& aErro);
    static bool EhGTIN(const QString& s);
    void LimparCache() { m_cache.clear(); }
    int TamanhoCache() const { return m_cache.size(); }
    // Whether a code is in force (none by default: nothing is checked).
    TValidadorVigencia ValidadorVigencia;

private:
    TNCMResultado ChamarServico(const QString& texto);
    void ConferirVigencia(TNCMResultado& r);
    QHash<QString, TNCMResultado> m_cache;
};

// The shared instance, made on first use.
TNCMResolverService& NCMResolver();

// The check of the national nomenclature kept in a JSON file (the customs
// authority's list: "Nomenclaturas", each with its "Codigo"): true for a code
// of 8 digits the file lists. The file is read on the first check; a file that
// cannot be read makes every check raise.
TNCMResolverService::TValidadorVigencia NomenclaturaDoArquivo(const QString& arquivo);
// The nomenclature file beside the program ("ACBrNCM.json").
QString ArquivoDaNomenclaturaNCM();
