import { ApiError } from '../../api/client';
import { fetchWorkspace } from '../../api/account';
import { adoptServerDocument } from '../../sync/adopt';
import { markReloadNeeded } from '../../sync/reloadNeeded';
import { uploadFailureMessage, type ImportMessage } from './importMessage';
import { importPostmanFile } from './postmanUpload';

export type ImportOutcome =
  | { severity: 'success'; message: ImportMessage }
  | { severity: 'warning'; message: ImportMessage }
  | { severity: 'error'; message: ImportMessage };

/** Uploads the file, then loads the server's document, which now holds the import. */
export async function importPostman(file: File): Promise<ImportOutcome> {
  try {
    await importPostmanFile(file);
  } catch (error) {
    console.error('[Import Postman] upload failed:', error);
    const failure = error instanceof ApiError ? error : { status: 0 };
    return { severity: 'error', message: uploadFailureMessage(failure) };
  }
  try {
    await adoptServerDocument(await fetchWorkspace());
  } catch (error) {
    console.error('[Import Postman] local reload failed:', error);
    // The local copy lacks the import: a snapshot saved from it would erase the import on the server.
    markReloadNeeded();
    return {
      severity: 'warning',
      message: {
        key: 'apiExplorer.importPostmanReloadFailed',
        fallback: 'Imported on the server — reload the page to see it.',
      },
    };
  }
  return {
    severity: 'success',
    message: { key: 'apiExplorer.importPostmanSuccess', fallback: 'Postman collection imported.' },
  };
}
