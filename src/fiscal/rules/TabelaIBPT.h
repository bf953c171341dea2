#pragma once
// The approximate-tax table (IBPT, Lei 12.741): its CSV file read into
// records, the records a shop keeps staged, and the whole table replaced in
// one transaction, so that either the new content is complete or the old one
// stays. The file can come from the computer or from a web folder the user
// types (http or https only, with a size cap).
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class TConexao;

// One record of the file: the 13 fields in the file's order.
struct TRegistroIBPT {
    QString Codigo, Ex, Tipo, Descricao;
    QString Nacional, Importado, Estadual, Municipal;  // rates (%), as the file writes them
    QString VigenciaInicio, VigenciaFim;                 // "dd/mm/yyyy"
    QString Chave, Versao, Fonte;
};

// A line the reader could not take: the line as read and why.
struct TLinhaRecusadaIBPT {
    QString Linha, Erro;
};

struct TArquivoIBPT {
    QList<TRegistroIBPT> Registros;
    QList<TLinhaRecusadaIBPT> Recusadas;
    // The file's own data, from its first record.
    QString Versao, Chave, Fonte;
    QDate Inicio, Fim;
};

// Reads the file: a header line, then one record of 13 fields separated by
// semicolons per line (a field may be in double quotes, "" inside being one
// quote); an empty line ends the records. A line with another number of
// fields or an empty third field is listed as refused and skipped, and so is
// one the table could not keep as it is (a rate that is not a percentage of 0
// to 100, a table type that is not a whole number, a code, Ex, key, version
// or source wider than its column); a description is cut to 255. False,
// with the reason, only when the file cannot be opened.
bool LerArquivoIBPT(const QString& caminho, TArquivoIBPT& arquivo, QString& erro);
// The same from bytes already read (UTF-8, or Latin-1 when not valid UTF-8).
TArquivoIBPT LerTextoIBPT(const QByteArray& conteudo);

// Whether a record is kept: an NCM (8 characters) without exception (Ex
// empty or reading as 0), a service code of 9 characters or a service-list
// item of 4. An NCM with an exception and codes of other lengths are left out.
bool RegistroIBPTAceito(const TRegistroIBPT& r);

// The reading of a file into the staged records and the replacement of the
// table with them. It knows whether a reading or a writing runs and whether
// the last reading reached its end: only a complete reading is ever written.
class TImportacaoIBPT {
public:
    enum class TLeitura { NaoAbriu, SemRegistros, Interrompida, Completa };

    // Called for every record read (its position from 1 and the total) before
    // it is staged; false stops the reading there (the window closing, say).
    std::function<bool(int atual, int total, const QString& codigo)> AoLer;
    // Called for every record filled into the insert (position from 1).
    std::function<void(int atual, int total, const QString& codigo)> AoGravar;

    TLeitura Ler(const QString& caminho);
    // The reading of an already parsed file (what Ler does after opening it).
    TLeitura Preparar(const TArquivoIBPT& arquivo);
    const TArquivoIBPT& Arquivo() const { return m_arquivo; }
    const QString& ErroDeAbertura() const { return m_erro; }
    const QList<TRegistroIBPT>& Preparados() const { return m_preparados; }
    bool Ocupada() const { return m_ocupada; }
    bool LeituraCompleta() const { return m_completa; }
    bool PodeConfirmar() const { return !m_ocupada && m_completa && !m_preparados.isEmpty(); }

    // The refusal text when the staged records may not be written yet;
    // empty when they may.
    QString MotivoParaNaoGravar() const;
    // Deletes every row of IBPT and inserts the staged records, all in one
    // transaction of its own; on a database error everything is rolled back
    // and the error raised, the old table kept. Refuses (raises) unless
    // PodeConfirmar. Returns the number of rows written.
    int Gravar(TConexao& conexao);

private:
    TArquivoIBPT m_arquivo;
    QList<TRegistroIBPT> m_preparados;
    QString m_erro;
    bool m_ocupada = false;
    bool m_completa = false;
};

// "TabelaIBPTax" + UF + ".csv".
QString NomeDoArquivoIBPT(const QString& uf);
// The folder IBPT beside the program (created when missing).
QString PastaIBPT();
// The address of the state's file in the typed web folder: the folder text
// followed by the file name, trimmed.
QString EnderecoDoArquivoIBPT(const QString& pasta, const QString& uf);

// The largest file a download accepts (the national files are a few MB).
constexpr qint64 kLimiteArquivoIBPT = 64LL * 1024 * 1024;

// Downloads the state's file from the typed web folder into the IBPT folder
// under its own name. Only http and https addresses are fetched. True with
// the saved path; false with the reason (nothing is saved then).
bool BaixarArquivoIBPT(const QString& pasta, const QString& uf, QString& caminho, QString& erro);
