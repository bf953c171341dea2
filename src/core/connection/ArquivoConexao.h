#pragma once
// The enciphered connection file (Conexao.dat, Conexao.novo and the published
// copy in CONEXAO_LOJA): layout, key, fingerprint and reading. The program
// only reads these files; the installation's configuration tool writes them.
//
// Layout: "CNX", version 1, 4-byte key fingerprint, 12-byte nonce,
// ciphertext (at least 1 byte), 16-byte tag; AES-256-GCM with bytes 0..7 as
// additional data. 37 to 65,536 bytes.
#include <QByteArray>
#include <QString>

enum class TLeituraArquivo {
    laOk,
    laSemArquivo,   // no such file
    laSemChave,     // the program has no 32-byte key
    laOutraChave,   // written under another key
    laAlterado,     // authentication failed: damaged or altered
    laFormato,      // not a connection file this program knows, or incomplete content
};

struct TConteudoConexao {
    QString Id;
    QString Servidor;
    qint32 Porta = 0;
    QString Banco;
    QString Usuario;
    QString Senha;
    QString GravadoEm;
    QString GravadoPor;

    bool Completo() const { return !Id.isEmpty() && !Banco.isEmpty() && !Usuario.isEmpty(); }
    // Wipes the password before the record goes away.
    void Apagar();
};

constexpr qsizetype TamanhoMaximoArquivoConexao = 65'536;

// The process-wide key, set once at start-up. Only a 32-byte key counts.
void DefinirChaveDaConexao(const QByteArray& chave);
bool TemChaveDaConexao();
QByteArray ChaveDaConexaoDoPrograma();
// Wipes the stored key (end of the program).
void LiberarChaveDaConexao();
// Start-up wiring: hands the key compiled into this build to DefinirChaveDaConexao.
void InstalarChaveCompilada();

// First 4 bytes of HMAC-SHA-256(key, build label) as 8 upper-case hex digits;
// empty without a 32-byte key.
QString ImpressaoDeChave(const QByteArray& chave);
QString ImpressaoDaChaveDoPrograma();

// A password derived from the connection key for `rotulo`: first 16 bytes of
// HMAC-SHA-256 as 32 upper-case hex digits; empty without a key.
QString DerivarSenhaDaChave(const QString& rotulo);

TLeituraArquivo LerArquivoConexao(const QByteArray& chave, const QString& caminho, TConteudoConexao& conteudo,
                                  QString& impressaoArquivo);
TLeituraArquivo LerConteudoConexao(const QByteArray& chave, const QByteArray& bytes, TConteudoConexao& conteudo,
                                   QString& impressaoArquivo);

// User text of a reading result; empty for laOk and laSemArquivo.
QString TextoDaLeituraArquivo(TLeituraArquivo leitura, const QString& nomeArquivo, const QString& impressaoArquivo,
                              const QString& impressaoPrograma);
